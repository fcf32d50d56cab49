// Placeholder until the main window lands.
#include "app/tform1.h"
#include "boardview/canvas.h"
#include "ui_tform1.h"
#include <QCloseEvent>
namespace kivo {
TForm1::TForm1(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx), ui_(new Ui::TForm1), canvas_(new Canvas) { ui_->setupUi(this); }
TForm1::~TForm1() = default;
void TForm1::FormCreate() {}
void TForm1::CountAndShowPcNumbers() {}
bool TForm1::FormClose() { return true; }
void TForm1::miQuitClick() { close(); }
ClientArea* TForm1::Client() const { return nullptr; }
void TForm1::closeEvent(QCloseEvent* e) { e->accept(); }
bool TForm1::eventFilter(QObject* w, QEvent* e) { return QMainWindow::eventFilter(w, e); }
void TForm1::ReportError(const std::string& t) { ctx_.platform.messages->ErrorReport(this, t); }
void TForm1::ConnectCommands() {}
} // namespace kivo
namespace kivo {
void TForm1::SetClientSize(int, int) {}
} // namespace kivo
