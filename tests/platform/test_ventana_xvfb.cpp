// The base window's focus events on a real X server, with real key events: a
// real message box or another window taking the focus is no leave of the
// control, its coming back no entry; a window hidden and shown again is
// entered anew (its hiding runs no leave: what was typed is given up); a box
// hidden gives the keyboard straight back to the window under it.
#include "platform/Dialogos.h"
#include "platform/Ventana.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QVBoxLayout>
#include <csignal>
#include <gtest/gtest.h>

namespace {

class VentanaContada : public Ventana {
public:
    VentanaContada()
    {
        setObjectName(QStringLiteral("VentanaContada"));
        auto* l = new QVBoxLayout(this);
        for (QLineEdit*& c : cajas) {
            c = new QLineEdit(this);
            l->addWidget(c);
        }
        cajas[0]->setObjectName(QStringLiteral("Caja_0"));
        cajas[1]->setObjectName(QStringLiteral("Caja_1"));
    }
    QLineEdit* cajas[2] = {};
    QStringList sucesos;

protected:
    void Control_GotFocus(QWidget* c) override { sucesos << QStringLiteral("Got ") + c->objectName(); }
    void Control_LostFocus(QWidget* c) override { sucesos << QStringLiteral("Lost ") + c->objectName(); }
    bool Control_Validate(QWidget* c) override
    {
        sucesos << QStringLiteral("Validate ") + c->objectName();
        return true;
    }
};

TEST(VentanaX, MessageBoxAndOtherWindowAreNoLeave)
{
    REQUIERE_EVENTOS_X();
    VentanaContada v;
    v.show();
    ASSERT_TRUE(EventosX::Activa(&v));
    ASSERT_TRUE(EventosX::Enfocar(v.cajas[0]));
    v.sucesos.clear();

    // A real message box over the box, closed by Enter: the keyboard comes
    // back to the box with nothing run.
    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    EventosX::ResponderCaja();
    QTimer::singleShot(0, &v, [&v] { Dlg::MsgBox(QStringLiteral("Aviso"), Dlg::vbOKOnly, QString(), &v); });
    ASSERT_TRUE(EventosX::Esperar([&] { return guion.Preguntas().size() == 1 && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == v.cajas[0]; }));
    EXPECT_EQ(v.sucesos, QStringList());

    // Another window of the program, then back.
    QWidget otra;
    otra.setObjectName(QStringLiteral("Otra"));
    otra.setGeometry(v.frameGeometry().right() + 40, 0, 200, 100);
    otra.show();
    ASSERT_TRUE(EventosX::Activa(&otra));
    ASSERT_TRUE(EventosX::Activa(&v));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == v.cajas[0]; }));
    EXPECT_EQ(v.sucesos, QStringList());

    // Typing goes on where it was, and Tab leaves as always.
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("abc")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    EXPECT_EQ(v.cajas[0]->text(), QStringLiteral("abc"));
    EXPECT_EQ(v.sucesos, (QStringList{"Validate Caja_0", "Lost Caja_0", "Got Caja_1"}));

    // Hidden (closed), the window gives up the box being typed, unchecked
    // and without its leave; shown again, it is entered anew.
    v.sucesos.clear();
    v.hide();
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(EventosX::Esperar([&] { return v.sucesos.contains(QStringLiteral("Got Caja_1")); }));
    EXPECT_EQ(v.sucesos, QStringList{QStringLiteral("Got Caja_1")});
}

// The X windows on the root, the top one first (on a bare X server, the
// program's top-level windows themselves).
QStringList PilaDeVentanas()
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    p.waitForFinished(EventosX::kEspera);
    QStringList ids;
    for (const QString& linea : QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString t = linea.trimmed();
        if (t.startsWith(QLatin1String("0x"))) ids << t.section(QLatin1Char(' '), 0, 0);
    }
    return ids;
}

QString IdX(const QWidget* w) { return QStringLiteral("0x") + QString::number(w->winId(), 16); }

// A dialog of the program's own (a printer dialog, say) cancelled, and a box
// asked at once with no window named (the cancelled print's notice): on a
// bare X server no window is active yet, but the box belongs to the window
// the dialog was for, shows above it, and gives it the keyboard back.
TEST(VentanaX, ABoxAfterACancelledDialogBelongsToTheWindowAtWork)
{
    REQUIERE_EVENTOS_X();
    VentanaContada visor;
    visor.resize(900, 700);
    visor.show();
    ASSERT_TRUE(EventosX::Activa(&visor));
    ASSERT_TRUE(EventosX::Enfocar(visor.cajas[1]));

    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    const int respondidas = EventosX::Cajas();
    QPointer<QWidget> dueno;
    bool encima = false;
    EventosX::ResponderCaja({QStringLiteral("Return")}, EventosX::kEspera, [&] {
        QWidget* caja = QApplication::activeModalWidget();
        dueno = caja ? caja->parentWidget() : nullptr;
        const QStringList pila = PilaDeVentanas();
        const qsizetype aqui = caja ? pila.indexOf(IdX(caja)) : -1;
        encima = EventosX::ConGestorDeVentanas() || (aqui >= 0 && aqui < pila.indexOf(IdX(&visor)));
    });
    QTimer::singleShot(0, &visor, [&visor] {
        QDialog dialogo(&visor);
        dialogo.setProperty("CajaDeDialogo", true);
        dialogo.resize(300, 200);
        EventosX::ResponderVentana(&dialogo, nullptr, {QStringLiteral("Escape")});
        dialogo.exec();
        Dlg::MsgBox(QStringLiteral("Operación cancelada por el usuario..."));
    });
    ASSERT_TRUE(
        EventosX::Esperar([&] { return guion.Preguntas().size() == 1 && EventosX::Cajas() >= respondidas + 2; }));
    ASSERT_TRUE(EventosX::Esperar([&] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(dueno, &visor);
    EXPECT_TRUE(encima) << qPrintable(PilaDeVentanas().join(' '));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::activeWindow() == &visor; }));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("ok")));
    EXPECT_EQ(visor.cajas[1]->text(), QStringLiteral("ok"));
}

// A box that has the keyboard, hidden with the window manager held up (as a
// busy machine holds it): the keyboard is back on the window under the box
// at once, and a key typed before the window manager hears of the hiding
// lands in the window's box. Left to X, the keyboard would go to whatever
// lies under the pointer (here nothing of the program) until the window
// manager chose, and openbox first gives it to a window of its own: a key
// typed right after answering a box was lost. Without a window manager the
// keys X gives the root meanwhile are held for that window.
TEST(VentanaX, ABoxHiddenGivesTheKeyboardStraightBack)
{
    REQUIERE_EVENTOS_X();
    const qint64 gestor = qEnvironmentVariableIntValue("ORMELA_XVFB_WM_PID");
    ASSERT_EQ(EventosX::ConGestorDeVentanas(), gestor > 0);
    // Whatever ends the test, the window manager goes on.
    struct Seguir {
        qint64 pid;
        ~Seguir()
        {
            if (pid) ::kill(pid_t(pid), SIGCONT);
        }
    } seguir{gestor};
    VentanaContada v;
    v.move(0, 0);
    v.show();
    ASSERT_TRUE(EventosX::Activa(&v));
    ASSERT_TRUE(EventosX::Enfocar(v.cajas[0]));
    QString tecleado;
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        QDialog caja(&v);
        caja.setObjectName(QStringLiteral("Caja"));
        caja.setWindowModality(Qt::ApplicationModal);
        caja.resize(300, 200);
        caja.show();
        ASSERT_TRUE(EventosX::Activa(&caja));
        // The pointer on no window of the program.
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                    {QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("1010")}),
                  0);
        if (gestor) ::kill(pid_t(gestor), SIGSTOP);
        caja.hide();
        const bool foco = EventosX::FocoX(&v);
        tecleado += QString::number(vez);
        const bool escrito = EventosX::Escribir(QString::number(vez));
        // The key has reached the server, and gone wherever the server sent it.
        QGuiApplication::sync();
        if (gestor) ::kill(pid_t(gestor), SIGCONT);
        ASSERT_TRUE(escrito);
        EXPECT_TRUE(foco || !gestor);
        EXPECT_TRUE(EventosX::Esperar([&] { return v.cajas[0]->text() == tecleado; }))
            << v.cajas[0]->text().toStdString();
        ASSERT_TRUE(EventosX::Activa(&v));
        v.cajas[0]->setText(tecleado);
    }
}

} // namespace
