#include "app/sessionguard.h"

#include "app/tform1.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace kivo {

namespace {

// The write end of the guard's socket pair; -1 while no guard lives. A signal
// handler can reach nothing else.
std::atomic<int> signalFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnEndSignal(int) {
    const int saved = errno;
    const int fd = signalFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

SessionGuard::SessionGuard(TForm1& window, QObject* parent) : QObject(parent), window_(window) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &SessionGuard::CommitData,
                Qt::DirectConnection);

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) {
        fds_[0] = fds_[1] = -1; // without the pair the signals keep their old effect
        return;
    }
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionGuard::SignalArrived);
    signalFd.store(fds_[0]);

    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, &oldTerm_);
    ::sigaction(SIGINT, &sa, &oldInt_);
    ::sigaction(SIGHUP, &sa, &oldHup_);
}

SessionGuard::~SessionGuard() {
    if (fds_[0] < 0) return;
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGHUP, &oldHup_, nullptr);
    signalFd.store(-1);
    delete notifier_;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

bool SessionGuard::StoreForSessionEnd(bool mayShowError) {
    const std::optional<std::string> failure = window_.StorePosition();
    if (!failure) return true;
    if (mayShowError) window_.Context().platform.messages->ErrorReport(&window_, *failure);
    return false;
}

void SessionGuard::CommitData(QSessionManager& manager) {
    // Storing needs no interaction; only an error asks the session manager for it.
    if (StoreForSessionEnd(false)) return;
    if (manager.allowsErrorInteraction()) {
        StoreForSessionEnd(true); // tries once more and shows why it failed
        manager.release();
    }
}

void SessionGuard::SignalArrived() {
    char buf[64];
    while (::read(fds_[1], buf, sizeof buf) > 0) {
    }
    // The normal close: ends a drag, stores the position, and when that fails asks
    // whether to close all the same.
    window_.close();
}

} // namespace kivo
