#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the operating system's requests to end the program (SIGTERM, SIGHUP
// and SIGINT, the session manager's end of session) into one signal in the
// event loop. The program then ends as the main window does when the system
// closes it: no question, no box (see MessageService::setEnding), and
// unsaved work stays in the working copy.
//
// One watcher per process; it installs the signal handlers while it lives.
class SystemCloseWatcher : public QObject {
    Q_OBJECT
public:
    explicit SystemCloseWatcher(QObject* parent = nullptr);
    ~SystemCloseWatcher() override;

    // A request has come (also true while the start-up still runs, before
    // the event loop).
    static bool requested();
    // Records a request and emits closeRequested (the session manager's
    // end of session calls it directly).
    void request();

signals:
    void closeRequested();

private:
    void readSignal();
    QSocketNotifier* m_notifier = nullptr;
};
