// Every amount box of every window holds the widest figure its field may
// store, whole, at the window's default size on the screen of the run (CTest
// runs this at 1024x768 and at 1280x1024): the figure set as the window sets
// a stored one, its page brought into view, and its width in the box's own
// font held against the room the box paints its text in (the style's
// contents, less the text margins, Qt's 2 pixels each side and the caret's
// one). Each field's widest figure is its capacity (README, "Amount
// capacity"), with its sign where a negative figure may be stored; a figure
// the program computes (a total, a balance) is as wide as what the program
// holds exactly, thirteen whole digits.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "annual/Frm_CP02.h"
#include "helper_ventanas.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "shell/Frm_Principal.h"
#include "support/Captura.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The widest figures, by whole digits ("n": negative).
const char* const k10 = "9.999.999.999,99";
const char* const k12 = "999.999.999.999,99";
const char* const k12n = "-999.999.999.999,99";
const char* const k13 = "9.999.999.999.999,99";
const char* const kTasa = "-999.999,9999"; // a register's rate: six whole digits, four decimals

struct Cifra {
    const char* caja;
    const char* texto;
};

// The room the box paints its text in, as QLineEdit lays it out.
int Sitio(const QLineEdit* caja)
{
    QStyleOptionFrame o;
    o.initFrom(caja);
    o.lineWidth = caja->hasFrame() ? caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, caja) : 0;
    const QRect r = caja->style()->subElementRect(QStyle::SE_LineEditContents, &o, caja);
    return r.width() - caja->textMargins().left() - caja->textMargins().right() - 2 * 2 - 1;
}

// The window's page that holds `w` made current, at every level.
void TraerALaVista(QWidget* w)
{
    for (QWidget *hijo = w, *p = w->parentWidget(); p && !hijo->isWindow(); hijo = p, p = p->parentWidget())
        if (auto* pila = qobject_cast<QStackedWidget*>(p)) {
            if (auto* tabs = qobject_cast<QTabWidget*>(pila->parentWidget())) {
                // A page the window shows only for some returns (CP02's pages
                // past the first) shown as for those.
                tabs->setTabVisible(tabs->indexOf(hijo), true);
                tabs->setCurrentWidget(hijo);
            }
            else
                pila->setCurrentWidget(hijo);
        }
    Tecleo::Quietud();
}

class CifrasEnCajas : public ConPerezJuan {
protected:
    void SetUp() override
    {
        ConPerezJuan::SetUp();
        // An agent of both kinds, so that its windows stay open.
        base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '1234/5', "
                                              "CMD_NumAgentePercepcion = '5678/9' WHERE CMD_ID = %1")
                                   .arg(cmd),
                               QStringLiteral("OK"));
    }
};

TEST_F(CifrasEnCajas, EveryAmountBoxHoldsItsWidestFigureWhole)
{
    Dlg::Guion guion;
    for (int i = 0; i < 200; ++i) guion.Boton(Dlg::vbNo);
    const QString id = QString::number(cp01);
    const QString nombre = QStringLiteral("  PEREZ JUAN");
    Frm_Principal* principal = Frm_Principal::Instancia();
    using Fabrica = std::function<std::unique_ptr<QWidget>()>;
    struct Caso {
        const char* ventana;
        Fabrica abrir;
        std::vector<Cifra> cifras;
    };
    const std::vector<Caso> casos = {
        {"Frm_AgenRet",
         [&] { return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombre, QStringLiteral("1234/5"), id}); },
         {{"Numero_100", k12n},
          {"Numero_101", kTasa},
          {"Numero_102", k12n},
          {"Txt_NumAgente", "1234567890123"},
          {"Fecha_0", "00/00/0000"},
          {"Fecha_1", "00/00/0000"},
          {"Entero_2", "0000000"}}},
        {"Frm_AgenPer",
         [&] { return std::make_unique<Frm_AgenPer>(EntradaAgenPer{cmd, nombre, QStringLiteral("5678/9"), id}); },
         {{"Numero_100", k12n},
          {"Numero_101", kTasa},
          {"Numero_102", k12n},
          {"Txt_NumAgente", "1234567890123"},
          {"Fecha_0", "00/00/0000"}}},
        {"Frm_AgenCred",
         [&] {
             return std::make_unique<Frm_AgenCred>(
                 EntradaAgenCred{cmd, nombre, QStringLiteral("1234/5"), QStringLiteral("5678/9"), id});
         },
         {{"Txt_NumAgenteRet", "1234567890123"}, {"Txt_NumAgentePer", "1234567890123"}}},
        {"Frm_AgenCredAdd", [&] { return std::make_unique<Frm_AgenCredAdd>(); },
         {{"Numero_100", k12n}, {"Numero_101", kTasa}, {"Numero_102", k12n}, {"Numero_0", k12}}},
        {"Frm_ARP", [&] { return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id}); },
         {{"Num_Retencion", "1234567890123"},
          {"Num_Percepcion", "1234567890123"},
          {"Numero_100", k13},
          {"Numero_101", k13},
          {"Numero_0", k12},
          {"Numero_1", k13},
          {"Numero_102", k12},
          {"Numero_2", k12}}},
        {"Frm_Registraciones",
         [&] {
             static QLineEdit monto;
             static QLabel cantidad;
             return std::make_unique<Frm_Registraciones>(
                 EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                  QStringLiteral("10"), QStringLiteral("2004")});
         },
         {{"Monto_0", k12n}}},
        {"Frm_SID3", [&] { return std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombre}); },
         {{"Gravado", k12},       {"NoGravado", k12},           {"Exento", k12},       {"TasaCero", k12},
          {"TotalZirodozos", k13},
          {"Max_ImpMin", k13},    {"Alias_0", k13},             {"Alias_1", k13},      {"Alias_2", k13},
          {"Contrib_0", k13},     {"Contrib_1", k13},           {"Contrib_2", k13},    {"Contrib_3", k13},
          {"Saldo_Tesca", k13},   {"Interes", k12},             {"TotalContrib", k13}, {"ImporteDepositado", k13}}},
        {"Frm_CP02",
         [&] {
             return std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, id});
         },
         {{"Numero_12", k13},  {"Numero_22", k10},  {"Numero_32", k10},      {"Numero_42", k10},
          {"Numero_52", k10},  {"Numero_10", "999,99"}, {"Numero_0", k13},  {"Numero_1", k13},
          {"Numero_4", k13},   {"Numero_5", k13},   {"Numero_7", k13},       {"Exento", k12},
          {"NoGravado", k12},  {"Gravado", k12},    {"TasaCero", k12},       {"TotalZirodozos", k13}}},
        {"Frm_PFP", [&] { return std::make_unique<Frm_PFP>(principal); },
         {{"Numero_0", k12}, {"Numero_1", k12}, {"Numero_2", k12}, {"Numero_3", k12}}},
        {"Frm_IB09", [&] { return std::make_unique<Frm_IB09>(principal); },
         {{"Numero_100", k12}, {"Numero_0", k12}, {"Numero_1", k12}}},
        {"Frm_IB08", [&] { return std::make_unique<Frm_IB08>(principal); },
         {{"Numero_0", k12}, {"Numero_1", k12}, {"Numero_2", k12}, {"Numero_100", k13}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QWidget> w = c.abrir();
        w->show();
        Tecleo::Quietud();
        ASSERT_TRUE(w->isVisible());
        // CP02 with a period typed: its pages past the first open for it.
        if (auto* periodo = w->findChild<QLineEdit*>(QStringLiteral("Entero_0")); periodo && c.ventana == std::string("Frm_CP02"))
            periodo->setText(QStringLiteral("2004"));
        // IB08 with "Interés" chosen: its figures are not covered.
        if (auto* interes = w->findChild<QRadioButton*>(QStringLiteral("Option1_3")); interes && c.ventana == std::string("Frm_IB08"))
            interes->click();
        for (const Cifra& f : c.cifras) {
            auto* caja = w->findChild<QLineEdit*>(QString::fromLatin1(f.caja));
            ASSERT_NE(caja, nullptr) << f.caja;
            const QString texto = QString::fromLatin1(f.texto);
            // Its page first: a page entered computes what it shows (CP03's dates page its balance and total).
            TraerALaVista(caja);
            caja->setText(texto);
            caja->setCursorPosition(0);
            EXPECT_TRUE(caja->isVisible()) << f.caja << " hidden";
            EXPECT_EQ(caja->text(), texto) << f.caja;
            const int ancho = caja->fontMetrics().horizontalAdvance(texto);
            EXPECT_LE(ancho, Sitio(caja)) << f.caja << " cuts " << f.texto << " (" << caja->width() << " px wide)";
        }
        GuardarCaptura(w.get(), QStringLiteral("cifras_") + QString::fromLatin1(c.ventana));
        w->hide();
    }
}

} // namespace
