// Delete and a paste on a real X server, as a keyboard gives them, in each
// module's windows. Delete is xdotool's, which X sends with the text DEL
// (127): in every box a key filter serves (amounts, decimals, dates and
// whole numbers: the families "Numero", "Fecha" and "Entero", the amount and
// date boxes named otherwise, and the few boxes whose window filters them by
// name), and in the grids' cells whose KeyPress filters the typing, Home then
// Delete takes the first character. A copied figure pasted by Ctrl+V into
// every amount box and amount cell goes in as typed without the blanks or
// line break around it, or, when its keys would make it another figure, is
// refused whole.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/Frm_Claves.h"
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_ventanas.h"
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/NuevoTramite.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/AnchoTecleo.h"
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/Ventana.h"
#include "registration/Frm_CP01.h"
#include "shell/Frm_Indices.h"
#include "shell/Frm_Principal.h"
#include "shell/Inicia.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// A box the table names: its text before Delete and after Home, Delete.
struct Caja {
    std::function<QLineEdit*()> caja;
    QString texto, queda;
};
// A cell: the digits typed into it (its first key opens it), and what its
// editor holds after Home, Delete.
struct Celda {
    std::function<Grilla*()> grilla;
    int fila, col;
};
struct Ventanas {
    const char* nombre;
    std::function<std::unique_ptr<QWidget>()> fabrica;
    std::function<void(QWidget*)> preparar; // once shown (a period accepted)
    std::vector<Caja> cajas; // besides the filtered families, found by name
    std::vector<Celda> celdas;
    bool familias = true; // its filtered boxes found by their family too
};

class SuprimirX : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        AccesoDatos& d = base->Datos();
        d.Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '1234/5' WHERE CMD_ID = %1").arg(cmd),
                   QStringLiteral("OK"));
        // An activity line of the stored monthly return, whose base is typed.
        d.Ejecutar(QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion, "
                                  "SidAct_Exento, SidAct_NumEmp, SidAct_BaseMinimo, SidAct_Alicuota, "
                                  "SidAct_BaseImp, SidAct_Zirodozo) VALUES (%1, '100002', 'Com1:BAZAR', 0, 1, 0, "
                                  "3, 5000, 0)")
                       .arg(sid),
                   QStringLiteral("OK"));
        principal = Frm_Principal::Instancia();
        principal->CargarGrilla();
        principal->PonerCmdID(QString::number(cmd));
        Inicia::Descargar();
    }
    // The pages of tab controls that hold `w` are shown.
    static void paginaDe(QWidget* w)
    {
        for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
            auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget());
            if (auto* tabs = pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr) {
                tabs->setTabVisible(tabs->indexOf(p), true);
                tabs->setCurrentWidget(p);
            }
        }
        QApplication::processEvents();
    }
    // The text a filtered box of each family is given, and what Delete at
    // its start leaves; an empty text for a box no family's filter serves.
    static std::pair<QString, QString> deFamilia(const QLineEdit* e)
    {
        const QString base = NombreBase(e);
        const QString tag = e->property("Tag").toString();
        if (base == QLatin1String("Fecha") || tag == QLatin1String("Fecha"))
            return {QStringLiteral("12/03/2004"), QStringLiteral("2/03/2004")};
        if (base == QLatin1String("Entero")) return {QStringLiteral("12"), QStringLiteral("2")};
        if (EsCajaImporte(e)) return {QStringLiteral("1,35"), QStringLiteral(",35")};
        return {};
    }
    static bool tecleable(const QLineEdit* e)
    {
        return e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->inputMask().isEmpty();
    }
    // Home, Delete in the box; then its text back, so that leaving it passes its check.
    void probarCaja(QLineEdit* e, const QString& texto, const QString& queda)
    {
        SCOPED_TRACE(e->objectName().toStdString() + " \"" + texto.toStdString() + "\"");
        const QString antes = e->text();
        // A combo box's own box: the focus is the combo box's.
        auto* combo = qobject_cast<QComboBox*>(e->parentWidget());
        ASSERT_TRUE(EventosX::Enfocar(combo ? static_cast<QWidget*>(combo) : e));
        e->setText(texto);
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("End"), QStringLiteral("Home"), QStringLiteral("Delete")}));
        EXPECT_TRUE(EventosX::Esperar([&] { return e->text() == queda; }, 10000)) << e->text().toStdString();
        e->setText(antes);
        ++probadas;
    }
    void probarCelda(Grilla* g, int fila, int col)
    {
        SCOPED_TRACE(g->objectName().toStdString() + " " + std::to_string(fila) + "," + std::to_string(col));
        paginaDe(g);
        ASSERT_TRUE(EventosX::Enfocar(g));
        g->SetBookmark(fila);
        g->SetCol(col);
        ASSERT_EQ(g->Col(), col);
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("1234")));
        ASSERT_TRUE(EventosX::Esperar([&] { return g->Editando() && g->Text() == QStringLiteral("1234"); }, 10000))
            << g->Text().toStdString();
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Home"), QStringLiteral("Delete")}));
        EXPECT_TRUE(EventosX::Esperar([&] { return g->Text() == QStringLiteral("234"); }, 10000))
            << g->Text().toStdString();
        EXPECT_TRUE(g->Editando());
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Escape")}));
        EXPECT_TRUE(EventosX::Esperar([&] { return !g->Editando(); }));
        ++probadas;
    }
    // The windows tried, each with the boxes and cells its families do not find.
    std::vector<Ventanas> Tabla()
    {
        const QString nombre = QStringLiteral("  PEREZ JUAN");
        const QString id = QString::number(cp01);
        auto caja = [this](const char* n) {
            return [this, n] { return v->findChild<QLineEdit*>(QString::fromLatin1(n)); };
        };
        auto grilla = [this](const char* n) {
            return [this, n] { return v->findChild<Grilla*>(QString::fromLatin1(n)); };
        };
        return {
            {"Frm_Indices",
             [] { return std::make_unique<Frm_Indices>(); },
             {},
             {{caja("Tasa_0"), "1,35", ",35"}, {caja("Tasa_1"), "11", "1"}, {caja("Tasa_2"), "2004", "004"}},
             {}},
            {"Frm_CP01",
             [=, this] {
                 return std::make_unique<Frm_CP01>(
                     EntradaCP01{cmd, nombre, QString(), 1, QStringLiteral("1 - Inscripción")});
             },
             [](QWidget* w) {
                 auto* f = static_cast<Frm_CP01*>(w);
                 f->ArrayComercio1.SetValue(0, 0, QStringLiteral("353010"));
                 f->ArrayComercio1.SetValue(0, 1, QStringLiteral("ACTIVIDAD 0"));
                 f->GrillaNumero(1)->ReBind();
             },
             {},
             {{[this] { return static_cast<Frm_CP01*>(v)->GrillaNumero(1); }, 0, 5}}},
            {"Frm_SID3",
             [=, this] {
                 auto f = std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombre});
                 f->CP01_ID->setText(id);
                 return f;
             },
             {},
             {},
             {{grilla("TDBGrid1"), 0, CalculoSid3::ColBaseImp}}},
            {"NuevoTramite",
             [this] {
                 return std::make_unique<NuevoTramite>(
                     DestinoNuevoTramite{&tasa, &mes, &anio, &descripcion, &numero, cmd, cp01});
             },
             {},
             {{caja("Tasa_1"), "11", "1"}, {caja("Tasa_2"), "2004", "004"}},
             {}},
            {"Frm_Registraciones",
             [this] {
                 return std::make_unique<Frm_Registraciones>(
                     EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                      QStringLiteral("10"), QStringLiteral("2004")});
             },
             {},
             {},
             {}},
            {"Frm_CP02",
             [=, this] {
                 return std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, id});
             },
             [](QWidget* w) {
                 auto* f = static_cast<Frm_CP02*>(w);
                 f->Cmd_Alta_Click();
                 f->Entero(0)->setText(QStringLiteral("2004"));
                 f->Cmd_AcepPeriodo_Click();
             },
             {},
             {{grilla("TDBGrid2"), 6, CP02::ColFechaPago}, {grilla("TDBGrid2"), 6, CP02::ColDepositos}}},
            {"Frm_ARP",
             [=, this] {
                 return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id});
             },
             {},
             {},
             {}},
            {"Frm_AgenRet",
             [=, this] {
                 return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombre, QStringLiteral("1234/5"), id});
             },
             {},
             {},
             {}},
            {"Frm_AgenPer",
             [=, this] {
                 return std::make_unique<Frm_AgenPer>(EntradaAgenPer{cmd, nombre, QStringLiteral("1234/5"), id});
             },
             {},
             {},
             {}},
            {"Frm_Claves",
             [=, this] {
                 // An agent who files no CP01: its identity is typed here.
                 base->Datos().Ejecutar(
                     QStringLiteral("UPDATE Form_Cp01 SET CP01_FormCP01 = 0 WHERE CP01_ID = %1").arg(cp01),
                     QStringLiteral("OK"));
                 return std::make_unique<Frm_Claves>(EntradaClaves{cmd, nombre, id});
             },
             {},
             {},
             {}},
            {"Frm_AgenCredAdd", [] { return std::make_unique<Frm_AgenCredAdd>(); }, {}, {}, {}},
            {"Frm_PFP", [this] { return std::make_unique<Frm_PFP>(principal); }, {}, {}, {}},
            {"Frm_IB08",
             [this] { return std::make_unique<Frm_IB08>(principal); },
             {},
             {{[this] { return static_cast<Frm_IB08*>(v)->DiaMes0; }, "12/03", "2/03"}},
             {}},
            {"Frm_IB09",
             [this] { return std::make_unique<Frm_IB09>(principal); },
             {},
             // Without a plan only the instalment is typed (the rest follows its choice).
             {{[this] { return static_cast<Frm_IB09*>(v)->Combo1->lineEdit(); }, "12", "2"}},
             {},
             false},
        };
    }
    // Shows each window of the table in turn (`v`), ready for the keys.
    // With `cadaUna`, every window must have something to try.
    void Recorrer(const std::function<void(const Ventanas&)>& probar, bool cadaUna = true)
    {
        for (const Ventanas& w : Tabla()) {
            SCOPED_TRACE(w.nombre);
            std::unique_ptr<QWidget> ventana = w.fabrica();
            v = ventana.get();
            ventana->show();
            ASSERT_TRUE(EventosX::Activa(v, 30000));
            if (w.preparar) w.preparar(v);
            probadas = 0;
            probar(w);
            if (cadaUna) EXPECT_GT(probadas, 0);
            cuentas[w.nombre] = probadas;
            std::cerr << w.nombre << ": " << probadas << " boxes and cells\n";
            ventana->hide();
            QApplication::processEvents();
            v = nullptr;
        }
    }
    Frm_Principal* principal = nullptr;
    int probadas = 0;
    std::map<std::string, int> cuentas; // what each window had to try
    QWidget* v = nullptr; // the window being tried
    QLineEdit tasa, mes, anio, descripcion, numero, monto; // the boxes the dialogs write into
    QLabel cantidad;
};

TEST_F(SuprimirX, DeleteTakesTheCharacterAfterTheCursorInEveryFilteredBoxAndCell)
{
    Dlg::Guion guion;
    Recorrer([this](const Ventanas& w) {
        for (QLineEdit* e : w.familias ? v->findChildren<QLineEdit*>() : QList<QLineEdit*>()) {
            const auto [texto, queda] = deFamilia(e);
            if (texto.isEmpty()) continue;
            paginaDe(e);
            if (!tecleable(e)) continue;
            probarCaja(e, texto, queda);
        }
        for (const Caja& c : w.cajas) {
            QLineEdit* e = c.caja();
            ASSERT_NE(e, nullptr);
            paginaDe(e);
            ASSERT_TRUE(tecleable(e)) << e->objectName().toStdString();
            probarCaja(e, c.texto, c.queda);
        }
        for (const Celda& c : w.celdas) probarCelda(c.grilla(), c.fila, c.col);
    });
}

// Copied figures pasted by Ctrl+V over a selected amount: blanks, a tab or a
// line break around one are no part of it; a letter, an exponent, a sign
// its keys do not type or a grouping not in threes refuses it whole.
TEST_F(SuprimirX, ACopiedFigureIsPastedAsTypedOrRefusedWholeInEveryAmountBoxAndCell)
{
    struct Copia {
        const char* pegado;
        const char* puesto; // "" refused: the field as it was
    };
    const Copia copias[] = {
        {" 2000 ", "2000"}, {"2000\n", "2000"}, {"1234,50 ", "1234,50"},
        {"\t2000", "2000"}, {"12a", ""},        {"1,5E+06", ""},
        {"1e5", ""},        {"1.2", ""},
    };
    QClipboard* portapapeles = QGuiApplication::clipboard();
    Dlg::Guion guion;
    Recorrer(
        [&](const Ventanas& w) {
            for (const Celda& c : w.celdas) {
                Grilla* g = c.grilla();
                if (!g->Columna(c.col).Importe) continue;
                SCOPED_TRACE(g->objectName().toStdString() + " " + std::to_string(c.fila) + "," +
                             std::to_string(c.col));
                paginaDe(g);
                for (const char* pegado : {" 2000 ", "2000\n", "1234,50 ", "\t2000", "12a", "1,5E+06", "-5", "1.2"}) {
                    SCOPED_TRACE(pegado);
                    ASSERT_TRUE(EventosX::Enfocar(g));
                    g->SetBookmark(c.fila);
                    g->SetCol(c.col);
                    ASSERT_TRUE(EventosX::Esperar([&] { return !g->Editando() && g->Col() == c.col; }));
                    const QString mostrado = g->TextoCelda(c.fila, c.col);
                    portapapeles->setText(QString::fromLatin1(pegado));
                    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+v")}));
                    ASSERT_TRUE(EventosX::Esperar([&] { return g->Editando(); }));
                    // No minus is typed into an amount's cell.
                    QString puesto = mostrado;
                    for (const Copia& k : copias)
                        if (qstrcmp(k.pegado, pegado) == 0 && *k.puesto) puesto = QString::fromLatin1(k.puesto);
                    EXPECT_EQ(g->Text(), puesto);
                    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Escape")}));
                    ASSERT_TRUE(EventosX::Esperar([&] { return !g->Editando(); }));
                }
                ++probadas;
            }
            if (!w.familias) return;
            for (QLineEdit* e : v->findChildren<QLineEdit*>()) {
                if (!EsCajaImporte(e)) continue;
                paginaDe(e);
                if (!tecleable(e)) continue;
                SCOPED_TRACE(e->objectName().toStdString());
                const QString antes = e->text();
                ASSERT_TRUE(EventosX::Enfocar(e));
                // Whether its keys type a sign: "-5" goes in as typed there.
                e->clear();
                ASSERT_TRUE(EventosX::Escribir(QStringLiteral("-")));
                const bool conSigno = e->text() == QStringLiteral("-");
                for (const Copia& k : copias) {
                    e->setText(QStringLiteral("25"));
                    portapapeles->setText(QString::fromLatin1(k.pegado));
                    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")}));
                    // Wider than the box (a percentage's six characters) it is refused whole too.
                    const QString puesto = QString::fromLatin1(k.puesto);
                    const bool cabe = AnchoTecleo(e) == 0 || puesto.size() <= AnchoTecleo(e);
                    EXPECT_EQ(e->text(), !puesto.isEmpty() && cabe ? puesto : QStringLiteral("25")) << k.pegado;
                }
                e->setText(QStringLiteral("25"));
                portapapeles->setText(QStringLiteral("-5"));
                ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")}));
                EXPECT_EQ(e->text(), conSigno ? QStringLiteral("-5") : QStringLiteral("25"));
                e->setText(antes);
                ++probadas;
            }
        },
        false);
    // Every window with an amount field had its fields tried.
    for (const char* ventana :
         {"Frm_SID3", "Frm_Registraciones", "Frm_CP02", "Frm_ARP", "Frm_AgenRet", "Frm_AgenPer", "Frm_PFP", "Frm_IB08"})
        EXPECT_GT(cuentas[ventana], 0) << ventana;
}

} // namespace
