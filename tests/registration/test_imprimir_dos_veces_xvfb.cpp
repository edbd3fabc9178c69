// The registration window's "&Imprimir" pressed twice by its access key on a
// real X server (bare and under a window manager), the second Alt+I at once
// or while the first print's presentation-date box opens: the second press
// reaches that box, where it is no access key, so it types nothing; the box
// keeps the date it proposes, Enter takes it, and the filing prints once.
#include "ConImpresionCP01.h"
#include "helper_registro.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Teclado.h"
#include "platform/VSPrinter.h"
#include "registration/Frm_CP01.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QComboBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>

namespace {

// xdotool started and left to run: the boxes it opens run their own loops.
class Xdotool {
public:
    explicit Xdotool(const QStringList& argumentos)
    {
        p_.setProcessChannelMode(QProcess::ForwardedChannels);
        p_.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), argumentos);
    }
    ~Xdotool()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(EventosX::kEspera);
        }
    }
    bool Termino() const { return p_.state() == QProcess::NotRunning; }

private:
    QProcess p_;
};

// Every key the user typed has come in: xdotool is done, the program holds
// none for a window that opens, and a round trip to the server brought in
// what it still had (checked again at the next look).
class TodoEntregado {
public:
    explicit TodoEntregado(const Xdotool& x) : x_(x) {}
    bool operator()()
    {
        const bool quieto = x_.Termino() && Teclado::TeclasEnEspera() == 0;
        if (!quieto) {
            confirmando_ = false;
            return false;
        }
        if (!confirmando_) {
            confirmando_ = true;
            QGuiApplication::sync();
            return false;
        }
        return true;
    }

private:
    const Xdotool& x_;
    bool confirmando_ = false;
};

// Once the presentation-date box shows with the keyboard and every key typed
// has come in: its text is read, then Enter is pressed in it as a person
// does. Still open at the deadline, it is cancelled after the report.
class AlCuadroDeFecha {
public:
    explicit AlCuadroDeFecha(const Xdotool& x) : entregado_(x)
    {
        desde_.start();
        reloj_.setInterval(20);
        QObject::connect(&reloj_, &QTimer::timeout, &reloj_, [this] { mirar(); });
        reloj_.start();
    }
    QString visto;
    bool respondido = false;

private:
    void mirar()
    {
        auto* caja = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (enter_) {
            if (enter_->state() == QProcess::NotRunning) {
                respondido = true;
                reloj_.stop();
            }
            return;
        }
        const bool lista =
            caja && caja->isVisible() && QApplication::activeWindow() == caja && EventosX::FocoX(caja) && entregado_();
        if (!lista) {
            if (desde_.elapsed() < EventosX::kEspera) return;
            reloj_.stop();
            EventosX::Informe(QStringLiteral("the presentation-date box to show with the keyboard and every key in"));
            ADD_FAILURE() << "the presentation-date box was not answered";
            if (caja) caja->reject();
            return;
        }
        visto = caja->textValue();
        enter_ = std::make_unique<QProcess>();
        enter_->setProcessChannelMode(QProcess::ForwardedChannels);
        enter_->start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                      {QStringLiteral("key"), QStringLiteral("Return")});
    }

    TodoEntregado entregado_;
    QTimer reloj_;
    QElapsedTimer desde_;
    std::unique_ptr<QProcess> enter_;
};

class ImprimirDosVecesX : public ConImpresionCP01EnX {};

int Contar(const Dlg::Guion& g, const QString& tipo)
{
    int n = 0;
    for (const Dlg::Pregunta& p : g.Preguntas()) n += p.tipo == tipo;
    return n;
}

// The second Alt+I at once (0 ms after the first is let go), during the
// button's drawn press (30 ms), and while the box is opening or open.
TEST_F(ImprimirDosVecesX, AltIPressedTwiceKeepsTheProposedDateAndPrintsOnce)
{
    const QString pregunta = QStringLiteral("Ingrese la fecha de presentación del");
    const QString confirmacion = QStringLiteral("Ud. presentará el formulario el ");
    int ronda = 0;
    // Where the user was: a text box, or a combo box (which holds the busy flag while it has the focus).
    const std::pair<const char*, std::function<QWidget*(Frm_CP01&)>> focos[] = {
        {"name box", [](Frm_CP01& f) -> QWidget* { return f.Contribuyente(1); }},
        {"combo box", [](Frm_CP01& f) -> QWidget* { return f.Combo1(5); }},
    };
    for (const auto& [donde, foco] : focos) {
        for (int retardo : {0, 30, 150, 400}) {
            SCOPED_TRACE(testing::Message()
                         << "from the " << donde << ", second Alt+I " << retardo << " ms after the first");
            Dlg::Guion guion;
            guion.entradaReal = [&](const Dlg::Pregunta& p) { return p.texto.startsWith(pregunta); };
            // The confirmation's default is "No": its own access key answers it.
            guion.cajaReal = [&](const Dlg::Pregunta& p) { return p.texto.startsWith(confirmacion); };
            guion.alPreguntar = [&](const Dlg::Pregunta& p) {
                if (p.texto.startsWith(confirmacion)) EventosX::ResponderCaja({QStringLiteral("alt+s")});
            };
            guion.Impresora([](QPrinter& p) {
                p.setPageSize(QPageSize(QPageSize::A4));
                return true;
            });

            EntradaCP01 e;
            e.cmdId = NuevoContribuyente(base->Datos(), QStringLiteral("GOMEZ ANA %1").arg(++ronda));
            e.tramiteElegido = QStringLiteral("1 - Inscripción");
            Frm_CP01 f(e);
            f.show();
            f.Form_Activate();
            ASSERT_TRUE(EventosX::Activa(&f));
            PersonaFisicaCP01(f, QStringLiteral("GOMEZ ANA"), CuitValido(QStringLiteral("27-12345678/")));
            ASSERT_TRUE(EventosX::Enfocar(foco(f)));

            QStringList teclas = {QStringLiteral("key"), QStringLiteral("alt+i")};
            if (retardo > 0) teclas << QStringLiteral("sleep") << QString::number(retardo / 1000.0, 'f', 3);
            teclas << QStringLiteral("key") << QStringLiteral("alt+i");
            const int respondidas = EventosX::Cajas();
            Xdotool x(teclas);
            AlCuadroDeFecha cuadro(x);
            // The print has ended once the box is answered and the busy flag it
            // set is clear again; then whatever the keys still set off has run.
            ASSERT_TRUE(EventosX::Esperar(
                [&] { return cuadro.respondido && !MiModulo::Procesando && !QApplication::activeModalWidget(); }));
            TodoEntregado entregado(x);
            ASSERT_TRUE(EventosX::Esperar([&] { return entregado() && !QApplication::activeModalWidget(); }));
            QCoreApplication::processEvents();

            EXPECT_EQ(cuadro.visto.toStdString(), "09/11/2004")
                << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(EventosX::Cajas(), respondidas + 1); // the confirmation, by Alt+S
            EXPECT_EQ(Contar(guion, QStringLiteral("InputBox")), 1);
            EXPECT_EQ(Contar(guion, QStringLiteral("Impresora")), 1);
            EXPECT_EQ(f.Fecha(100)->text().toStdString(), "09/11/2004");
            EXPECT_EQ(f.VSPrinter1->PageCount(), 1);
            EXPECT_TRUE(f.VSPrinter1->isVisible());
            EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01"),
                                           QStringLiteral("CMD_ID = ") + QString::number(e.cmdId)),
                      1);
        }
    }
}

} // namespace
