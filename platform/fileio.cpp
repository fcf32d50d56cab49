// Placeholder until the file functions land.
#include "platform/fileio.h"
namespace kivo {
std::vector<std::string> SplitLines(std::string_view) { return {}; }
bool ReadTextFile(const std::string&, std::vector<std::string>&) { return false; }
void WriteTextFile(const std::string&, const std::vector<std::string>&) {}
void WriteTextFileAtomic(const std::string&, const std::vector<std::string>&) {}
bool FileExists(const std::string&) { return false; }
bool DirExists(const std::string&) { return false; }
bool ForceDirectories(const std::string&) { return false; }
std::string ExePath() { return {}; }
std::string ExtractFileDir(const std::string& p) { return p; }
std::string SysErrorText(int) { return {}; }
} // namespace kivo
