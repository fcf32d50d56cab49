// Placeholder: the FEN reader and writer land here.
namespace kivo {}
