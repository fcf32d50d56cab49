// Placeholder until the geometry lands.
#include "boardview/geometry.h"
namespace kivo {
Geometry MakeGeometry(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return {}; }
Rect PcCellRect(const Geometry&, PieceCode, bool) { return {}; }
std::int32_t BrdHit(const Geometry&, std::int32_t, std::int32_t) { return -1; }
PieceCode PcsBoxHit(const Geometry&, std::int32_t, std::int32_t) { return PcEmpty; }
Point SqrLoc(const Geometry&, std::int32_t) { return {}; }
Point PcsBoxCellLoc(const Geometry&, PieceCode) { return {}; }
WindowFit FitWindow(const Geometry&) { return {}; }
} // namespace kivo
