#pragma once
// Runs a test's hand on a modal dialog once a command has opened it.
#include <QApplication>
#include <QTimer>
#include <functional>

namespace vt8::test {

template <class D>
void WhenShown(std::function<void(D*)> hand) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, hand]() {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!d) return;
        timer->stop();
        timer->deleteLater();
        hand(d);
    });
    timer->start();
}

}  // namespace vt8::test
