// A box whose check shows a message as it is left, on a real X server (bare
// and under a window manager), at a person's speed (keys 30 ms apart, a
// click held 150 ms): the box left by Tab, by Shift+Tab or by a click on
// another box, then Return answering the message, then the keys that mend
// the box (or a click that leaves it again). Sent in one go, idle and with
// the program stopped (SIGSTOP) while the burst is sent, every key lands as
// the same steps made slowly: the key after the one that shows the message
// waits until the message is shown, answers it, and what follows it waits
// until the message is gone. The payment and due dates of the monthly
// return, the registers dialog's date, the registration's CUIT and the
// annual return's period.
#include "annual/Frm_CP02.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "platform/Teclado.h"
#include "platform/Ventana.h"
#include "registration/Frm_CP01.h"
#include "shell/MiModulo.h"
#include "helper_ventanas.h"
#include "support/EventosX.h"
#include "support/Rafaga.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Rafagas;

namespace {

// How the box is left.
enum class Salida { Tab, ShiftTab, Clic };

const char* Nombre(Salida s)
{
    switch (s) {
    case Salida::Tab:
        return "left by Tab";
    case Salida::ShiftTab:
        return "left by Shift+Tab";
    case Salida::Clic:
        return "left by a click on another box";
    }
    return "";
}

QPoint Centro(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// Near a box's left edge: the caret goes to its start.
QPoint Borde(const QWidget* w) { return w->mapToGlobal(QPoint(4, w->height() / 2)); }

QString Texto(const QWidget* w)
{
    if (auto* m = qobject_cast<const MaskEdBox*>(w)) return m->Text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isChecked() ? QStringLiteral("checked") : QString();
    return QString();
}

// A window with a box whose check speaks as it is left.
struct Caso {
    const char* que;
    std::function<QWidget*()> abrir; // made, shown and ready for the box
    const char* caja; // the box
    const char* otra; // another box, clicked to leave it
    const char* tecleado; // what its check answers with a message
    // After the message is answered: the keys (and clicks) that follow.
    std::function<Pasos(QWidget*)> despues;
    // What else the window shows that the keys change.
    std::function<QString(QWidget*)> mas = {};
};

// Home, then everything to the end selected: what is typed next replaces it.
Pasos TodoYEscribir(const QString& texto)
{
    return {Tecla(QStringLiteral("Home")), Tecla(QStringLiteral("shift+End")), Tipear(texto)[0]};
}

class SalidaConAviso : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);
        guion = std::make_unique<Dlg::Guion>();
        // The checks' messages are real boxes, answered from the keyboard.
        guion->cajaReal = [](const Dlg::Pregunta& p) {
            for (const char* aviso : {"El formato para la fecha es", "La fecha ingresada no es válida", "El N° de CUIT",
                                      "El período ingresado", "Error la fecha debe ser anterior"})
                if (p.texto.startsWith(QString::fromUtf8(aviso))) return true;
            return false;
        };
        detras = std::make_unique<Ventana>();
        detras->setObjectName(QStringLiteral("Detras"));
        detras->resize(1200, 900);
        detras->move(0, 0);
        detras->show();
        ASSERT_TRUE(EventosX::Activa(detras.get()));
    }
    void TearDown() override
    {
        ventana.reset();
        detras.reset();
        guion.reset();
        ConPerezJuan::TearDown();
    }

    // `v` shown modal over the window behind, as the program shows its windows, with the keyboard.
    QWidget* Delante(std::unique_ptr<QWidget> v)
    {
        ventana = std::move(v);
        ventana->setParent(detras.get(), ventana->windowFlags() | Qt::Dialog);
        ventana->setWindowModality(Qt::ApplicationModal);
        ventana->resize(ventana->size().expandedTo(QSize(900, 650)));
        ventana->show();
        if (!EventosX::Activa(ventana.get())) return nullptr;
        return ventana.get();
    }

    std::vector<Caso> Casos()
    {
        const QString nombre = QStringLiteral("  PEREZ JUAN");
        const auto sid3 = [=, this](const char* caja) {
            return [=, this]() -> QWidget* {
                auto* f = static_cast<Frm_SID3*>(Delante(std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombre})));
                if (!f) return nullptr;
                f->vsIndexTab1->setCurrentIndex(2);
                QWidget* c = f->findChild<QWidget*>(QString::fromLatin1(caja));
                if (!EventosX::Esperar([c] { return c->isVisible(); })) return nullptr;
                return f;
            };
        };
        const auto cifras = [](QWidget* v) {
            auto* f = static_cast<Frm_SID3*>(v);
            return f->FechaVto->text() + '|' + f->FechaPago->text() + '|' + f->Interes->text() + '|' +
                f->TotalContrib->text();
        };
        return {
            {"CP03, the payment date", sid3("FechaPago"), "FechaPago", "ImporteDepositado", "32/13/2004",
             [](QWidget*) {
                 Pasos p = TodoYEscribir(QStringLiteral("20/11/2004"));
                 p.push_back(Tecla(QStringLiteral("Tab")));
                 return p;
             },
             cifras},
            // Refused again as the click on "Imprimir" leaves it: the click prints nothing.
            {"CP03, the due date", sid3("FechaVto"), "FechaVto", "ImporteDepositado", "32/11/2004",
             [](QWidget* v) {
                 auto* f = static_cast<Frm_SID3*>(v);
                 return Pasos{Clic(Centro(f->Cmd_Imprimir))[0], Tecla(QStringLiteral("Return"))};
             },
             cifras},
            {"registers dialog, the date",
             [this]() -> QWidget* {
                 auto* r = static_cast<Frm_Registraciones*>(Delante(std::make_unique<Frm_Registraciones>(
                     EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                      QStringLiteral("10"), QStringLiteral("2004")})));
                 if (!r) return nullptr;
                 r->Nuevo_Click();
                 return r;
             },
             "Fecha_0", "Text1_1", "20/12/2004", [](QWidget*) { return Pasos{Tipear(QStringLiteral("RET X"))}; }},
            {"registration, the CUIT",
             [=, this]() -> QWidget* {
                 auto* f = static_cast<Frm_CP01*>(Delante(std::make_unique<Frm_CP01>(
                     EntradaCP01{cmd, nombre, QString(), 0, QStringLiteral("1 - Inscripción")})));
                 if (!f || !EventosX::Esperar([f] { return f->DatosCargados && f->TapaPict->isHidden(); }))
                     return nullptr;
                 f->vsIndexTab1->setCurrentIndex(1);
                 if (!EventosX::Esperar([f] { return f->CUIT(0)->isVisible(); })) return nullptr;
                 return f;
             },
             "CUIT_0", "IngBrut_0", "20123456780",
             [](QWidget*) {
                 return Pasos{Tecla(QStringLiteral("Home")), Tipear(QStringLiteral("20123456786"))[0],
                              Tecla(QStringLiteral("Tab"))};
             }},
            {"CP02, the period",
             [=, this]() -> QWidget* {
                 auto* f = static_cast<Frm_CP02*>(Delante(
                     std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, QString::number(cp01)})));
                 if (!f || !EventosX::Esperar([f] { return f->Activado; })) return nullptr;
                 f->Cmd_Alta_Click();
                 return f;
             },
             "Entero_0", "Option3D1_1", "1900",
             [](QWidget*) {
                 Pasos p = TodoYEscribir(QStringLiteral("2003"));
                 p.push_back(Tecla(QStringLiteral("Tab")));
                 return p;
             }},
        };
    }

    // The burst: a click on the box, its text replaced by `c.tecleado`, the
    // box left, Return, then what follows.
    static Pasos Secuencia(QWidget* v, const Caso& c, Salida salida)
    {
        QWidget* caja = v->findChild<QWidget*>(QString::fromLatin1(c.caja));
        QWidget* otra = v->findChild<QWidget*>(QString::fromLatin1(c.otra));
        Pasos s = Clic(Borde(caja));
        for (const QStringList& p : TodoYEscribir(QString::fromLatin1(c.tecleado))) s.push_back(p);
        switch (salida) {
        case Salida::Tab:
            s.push_back(Tecla(QStringLiteral("Tab")));
            break;
        case Salida::ShiftTab:
            s.push_back(Tecla(QStringLiteral("shift+Tab")));
            break;
        case Salida::Clic:
            s.push_back(Clic(Borde(otra))[0]);
            break;
        }
        s.push_back(Tecla(QStringLiteral("Return")));
        for (const QStringList& p : c.despues(v)) s.push_back(p);
        return s;
    }

    // What the window shows, and the messages asked.
    std::string Estado(QWidget* v, const Caso& c)
    {
        QWidget* foco = QApplication::focusWidget();
        QWidget* modal = QApplication::activeModalWidget();
        return QStringLiteral("box \"%1\", other \"%2\", focus %3, asked [%4], open %5%6")
            .arg(Texto(v->findChild<QWidget*>(QString::fromLatin1(c.caja))),
                 Texto(v->findChild<QWidget*>(QString::fromLatin1(c.otra))),
                 foco ? foco->objectName() : QStringLiteral("none"), guion->Mensajes().join(QLatin1Char('|')),
                 modal && modal != v ? modal->objectName() + QLatin1Char(' ') + modal->metaObject()->className()
                                     : QStringLiteral("none"),
                 c.mas ? QStringLiteral(", shows ") + c.mas(v) : QString())
            .toStdString();
    }

    std::unique_ptr<Dlg::Guion> guion;
    std::unique_ptr<Ventana> detras;
    std::unique_ptr<QWidget> ventana;
    // The monthly return's figure and count the registers dialog fills.
    QLineEdit monto;
    QLabel cantidad;
};

TEST_F(SalidaConAviso, EveryKeyAfterALeaveThatShowsAMessageLandsAsMadeSlowly)
{
    for (const Caso& c : Casos()) {
        for (Salida salida : {Salida::Tab, Salida::ShiftTab, Salida::Clic}) {
            SCOPED_TRACE(testing::Message() << c.que << ", " << Nombre(salida));
            // A fresh window for each run, as the database holds it.
            const auto correr = [&](const std::function<bool(const Pasos&)>& enviar) -> std::string {
                guion->Olvidar();
                QWidget* v = c.abrir();
                if (!v) return "(the window did not open)";
                if (!enviar(Secuencia(v, c, salida))) return "(the steps were not sent)";
                return Estado(v, c);
            };
            const std::string lento = correr([](const Pasos& s) { return PasoAPaso(s); });
            std::printf("%s, %s, slowly: %s\n", c.que, Nombre(salida), lento.c_str());
            ASSERT_TRUE(guion->Mensajes().size() >= 1) << lento;
            for (bool detenido : {false, true}) {
                SCOPED_TRACE(detenido ? "program stopped while the burst is sent" : "idle");
                const std::string enRafaga = correr([&](const Pasos& s) {
                    if (!Enviar(s, detenido)) return false;
                    // What the burst made, once all of it has come in.
                    EventosX::Esperar([&] { return Estado(ventana.get(), c) == lento; }, 10000, false);
                    return true;
                });
                EXPECT_EQ(enRafaga, lento);
            }
            ventana.reset();
        }
    }
}

} // namespace
