// Keeps the position when the program is ended from outside: at the end of the
// desktop session the position is stored as at a close; on SIGTERM, SIGINT (Ctrl+C
// in the terminal that started kivo) or SIGHUP the window closes by its normal
// path, which ends a drag in progress and stores the whole position.
#pragma once

#include <QObject>
#include <csignal>

class QSessionManager;
class QSocketNotifier;

namespace kivo {

class TForm1;

// One guard at a time: the signal handlers reach it through a process-wide
// descriptor, set while the guard lives. The old handlers come back when it goes.
class SessionGuard : public QObject {
    Q_OBJECT

public:
    explicit SessionGuard(TForm1& window, QObject* parent = nullptr);
    ~SessionGuard() override;
    SessionGuard(const SessionGuard&) = delete;
    SessionGuard& operator=(const SessionGuard&) = delete;

    // Stores the position as a close does, a drag in progress ended first. A
    // failure is shown by the window's standard error report (what, where, why)
    // when `mayShowError`; the session goes on ending either way. False when
    // storing failed.
    bool StoreForSessionEnd(bool mayShowError);

private:
    void CommitData(QSessionManager& manager);
    void SignalArrived();

    TForm1& window_;
    int fds_[2] = {-1, -1}; // [0] written by the handler, [1] read by the event loop
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
    struct sigaction oldHup_ {};
};

} // namespace kivo
