#pragma once
// The activation rule the windows share (Form_Activate): a window activates at
// its first showing and every time it becomes active again after another
// window of the program, a modal child closing included; a message box, an
// input box, a file or printer dialog, the help, a combo box's list, a menu or
// another application coming and going does not count. Without a window manager no activation may ever
// come, so the first showing and the closing of an owned modal window stand
// for it; one activation runs however many of these signs arrive together.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;
class QWindow;

class Activacion : public QObject {
    Q_OBJECT
public:
    // Watches `ventana` (and becomes its child); `alActivar` is its Form_Activate.
    Activacion(QWidget* ventana, std::function<void()> alActivar);

    // Whether a top-level window is one of the program's own windows (not a
    // message, input, file, printer or progress box, nor the help).
    static bool EsVentanaDelPrograma(QWindow* w);
    static bool EsVentanaDelPrograma(const QWidget* w);

    // How many windows of the program (EsVentanaDelPrograma) have been shown
    // since the first call: two readings tell whether one came between them,
    // so that whoever waited on it knows an activation of its own is due.
    static unsigned VentanasMostradas();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void alCambiarFoco(QWindow* w);
    void programar();

    QPointer<QWidget> ventana_;
    std::function<void()> alActivar_;
    bool mostrada_ = false;
    bool volvio_ = false;
    bool pendiente_ = false;
};
