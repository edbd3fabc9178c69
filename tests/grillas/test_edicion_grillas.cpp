// Every editable grid of the program typed into as a person does: real keys
// under the program's regional profile, the cell left by Enter, Tab, Down, a
// click on another cell, and opened again with F2 and left with Tab; amounts
// with decimals, grouping and ten million and more, dates (a bad one answered
// in a real message box by Enter) and flags. Each time: no crash, at most one
// message, and the shown text and the array's value are what was typed; then
// the stored (and, for the annual return, printed) values are the typed ones.
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_agentes.h"
#include "helper_cp02.h"
#include "helper_impresion_cp02.h"
#include "helper_mensual.h"
#include "helper_percepcion.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Ventana.h"
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_SID3.h"
#include "monthly/ModuloMensual.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/Regional.h"
#include "platform/VSPrinter.h"
#include "platform/VB.h"
#include "registration/Frm_CP01.h"
#include "shell/Frm_Principal.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/CajaReal.h"
#include "support/Modal.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// ---- The walk ------------------------------------------------------------------------------------

struct Valor {
    const char* tecleado;
    const char* mostrado; // what the cell shows afterwards ("" = as typed)
    QVariant valor; // the array's value read back (a number for amounts, the text otherwise)
};

// Amounts as a person types them: decimals, grouping, ten million and more.
const std::vector<Valor> kImportes = {
    {"2,5", "2,50", 2.5},
    {"2.300,75", "2.300,75", 2300.75},
    {"12.345.678,91", "12.345.678,91", 12345678.91},
};

void Teclear(const QString& texto)
{
    for (QChar c : texto) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}
void Tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
// Keys as the desktop sends them: to the active window, which hands them to
// whatever holds its focus (nothing, when the focus was lost).
void TeclearVentana(QWidget* ventana, const QString& texto)
{
    for (QChar c : texto) QTest::keyClick(ventana->windowHandle(), c.toLatin1());
}
void TeclaVentana(QWidget* ventana, Qt::Key k) { QTest::keyClick(ventana->windowHandle(), k); }

struct Salida {
    const char* nombre;
    // Leaves the cell (fila, col) being typed; `otraFila` is a row to click on.
    std::function<void(Grilla&, int fila, int col, int otraFila)> salir;
};

const std::vector<Salida>& Salidas()
{
    static const std::vector<Salida> s = {
        {"Enter", [](Grilla&, int, int, int) { Tecla(Qt::Key_Return); }},
        {"Tab", [](Grilla&, int, int, int) { Tecla(Qt::Key_Tab); }},
        {"Down", [](Grilla&, int, int, int) { Tecla(Qt::Key_Down); }},
        {"Shift+Tab",
         [](Grilla&, int, int, int) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
         }},
        {"clic en otra celda",
         [](Grilla& g, int, int, int otra) {
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(otra, 0)).center());
         }},
        {"clic en otro control",
         [](Grilla& g, int, int, int) {
             // A box of the same window beside the grid, as a person clicks it.
             QLineEdit* otro = nullptr;
             for (QLineEdit* e : g.window()->findChildren<QLineEdit*>())
                 if (e->isVisible() && e->isEnabled() && !g.isAncestorOf(e) && e->focusPolicy() != Qt::NoFocus) {
                     otro = e;
                     break;
                 }
             ASSERT_NE(otro, nullptr);
             QTest::mouseClick(otro, Qt::LeftButton);
             ASSERT_EQ(QApplication::focusWidget(), otro);
         }},
        {"F2 y Tab",
         [](Grilla& g, int fila, int col, int) {
             Tecla(Qt::Key_Tab);
             // Back on the cell: F2 opens it on what it shows, Tab leaves it.
             g.setFocus();
             g.SetBookmark(fila);
             g.SetCol(col);
             QTest::keyClick(&g, Qt::Key_F2);
             Tecla(Qt::Key_Tab);
         }},
    };
    return s;
}

// Types `texto` into the cell as a person: the cell made current, the first
// key opens the editor, every key goes to the focused widget.
void Situar(Grilla& g, int fila, int col)
{
    if (g.Editando()) Tecla(Qt::Key_Escape);
    g.setFocus();
    g.SetBookmark(fila);
    g.SetCol(col);
    (void)QTest::qWaitForWindowActive(g.window()); // after a message box, once the window is back
}
void Escribir(Grilla& g, int fila, int col, const QString& texto)
{
    Situar(g, fila, col);
    Teclear(texto);
}

bool Igual(const QVariant& leido, const QVariant& esperado)
{
    if (esperado.typeId() == QMetaType::Double) {
        bool ok = false;
        const double v = leido.typeId() == QMetaType::Double ? leido.toDouble() : VB::CDbl(leido.toString(), &ok);
        return (ok || leido.typeId() == QMetaType::Double) && v == esperado.toDouble();
    }
    return leido.toString() == esperado.toString();
}

// What a grid shows and holds, to tell that nothing changed.
struct Estado {
    QString mostrado;
    QVariant valor;
    QStringList pies;
};
Estado EstadoDe(const Grilla& g, const XArrayDB& a, int fila, int col)
{
    Estado e{g.TextoCelda(fila, col), a.Value(fila, col), {}};
    for (int c = 0; c < g.Columnas(); ++c) e.pies << g.FooterText(c);
    return e;
}

// Counts the grid's update events (and, when asked, its cell moves) while it lives.
class EventosDeActualizacion {
public:
    explicit EventosDeActualizacion(Grilla& g, bool movidas = false)
        : conexiones_{QObject::connect(&g, &Grilla::CellValidate, [this](bool&) { ++n; }),
                      QObject::connect(&g, &Grilla::CellCommitted, [this](int) { ++n; }),
                      QObject::connect(&g, &Grilla::CellValueChanged, [this](int) { ++n; }),
                      QObject::connect(&g, &Grilla::CellEdited, [this](int) { ++n; })}
    {
        if (movidas) conexiones_ << QObject::connect(&g, &Grilla::CellMoved, [this] { ++n; });
    }
    ~EventosDeActualizacion()
    {
        for (const auto& c : conexiones_) QObject::disconnect(c);
    }
    int n = 0;

private:
    QList<QMetaObject::Connection> conexiones_;
};

// Typing given back by Escape, then the cell left by every exit: the cell and
// the array keep the earlier value, the figures computed from it stay, and no
// update event runs, whatever the window's key filter does with the Escape
// character.
void Escapar(Grilla& g, const XArrayDB& a, int fila, int col, int otraFila, Dlg::Guion& guion)
{
    EventosDeActualizacion eventos(g);
    for (const Salida& s : Salidas()) {
        if (QLatin1String(s.nombre).startsWith(QLatin1String("F2"))) continue; // F2 opens the cell again
        SCOPED_TRACE(std::string("Escape, ") + s.nombre);
        const Estado antes = EstadoDe(g, a, fila, col);
        guion.Olvidar();
        Escribir(g, fila, col, QStringLiteral("9"));
        ASSERT_TRUE(g.Editando());
        eventos.n = 0;
        Tecla(Qt::Key_Escape);
        EXPECT_FALSE(g.Editando());
        s.salir(g, fila, col, otraFila);
        QApplication::processEvents();
        EXPECT_EQ(eventos.n, 0);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        const Estado despues = EstadoDe(g, a, fila, col);
        EXPECT_EQ(despues.mostrado.toStdString(), antes.mostrado.toStdString());
        EXPECT_EQ(despues.valor, antes.valor) << despues.valor.toString().toStdString();
        EXPECT_EQ(despues.pies.join(QLatin1Char('|')).toStdString(), antes.pies.join(QLatin1Char('|')).toStdString());
    }
}

// One typed value left by every exit: no crash, no message, the cell shows it
// and the array holds it. Then typing over it given back by Escape.
void Recorrer(Grilla& g, const XArrayDB& a, int fila, int col, int otraFila, const std::vector<Valor>& valores,
              Dlg::Guion& guion, const std::function<void()>& antes = {})
{
    for (const Salida& s : Salidas()) {
        // Down leaves only a cell that has a row below it.
        if (QLatin1String(s.nombre) == QLatin1String("Down") && fila == a.UpperBound(1)) continue;
        for (const Valor& v : valores) {
            SCOPED_TRACE(std::string(s.nombre) + " <- " + v.tecleado);
            if (antes) antes();
            guion.Olvidar();
            Escribir(g, fila, col, QString::fromUtf8(v.tecleado));
            s.salir(g, fila, col, otraFila);
            QApplication::processEvents();
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            const QString mostrado = QString::fromUtf8(*v.mostrado ? v.mostrado : v.tecleado);
            EXPECT_EQ(g.TextoCelda(fila, col).toStdString(), mostrado.toStdString());
            EXPECT_TRUE(Igual(a.Value(fila, col), v.valor))
                << a.Value(fila, col).toString().toStdString() << " / " << v.valor.toString().toStdString();
            if (g.Editando()) Tecla(Qt::Key_Escape);
        }
    }
    Escapar(g, a, fila, col, otraFila, guion);
}

// Every cell of the array and every footer: what a commit or a computation would change.
struct Foto {
    QVariantList celdas;
    QStringList pies;
    bool operator==(const Foto&) const = default;
};
Foto FotoDe(const Grilla& g, const XArrayDB& a)
{
    Foto f;
    for (int r = a.LowerBound(1); r <= a.UpperBound(1); ++r)
        for (int c = a.LowerBound(2); c <= a.UpperBound(2); ++c) f.celdas << a.Value(r, c);
    for (int c = 0; c < g.Columnas(); ++c) f.pies << g.FooterText(c);
    return f;
}

// Keys that leave the editor in its cell: Up and Page Up in the first row,
// Down and Page Down in the last, Home, End, Left and Right inside the text.
// Each commits nothing, computes nothing and checks nothing: the editor stays
// open on what was typed, no update event runs, no message shows, the array
// (computed cells included) and the footers stay as the typing left them;
// Escape then gives the cell back. `ultima` is the last row, holding a line.
void TeclasQueNoSalen(Grilla& g, const XArrayDB& a, int ultima, int col, const QString& tecleado, Dlg::Guion& guion)
{
    struct Caso {
        const char* nombre;
        Qt::Key tecla;
        bool enLaUltima;
    };
    const Caso casos[] = {
        {"Up en la primera fila", Qt::Key_Up, false},
        {"PageUp en la primera fila", Qt::Key_PageUp, false},
        {"Down en la última fila", Qt::Key_Down, true},
        {"PageDown en la última fila", Qt::Key_PageDown, true},
        {"Home", Qt::Key_Home, false},
        {"End", Qt::Key_End, false},
        {"Left", Qt::Key_Left, false},
        {"Right", Qt::Key_Right, false},
    };
    EventosDeActualizacion eventos(g, true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int fila = c.enLaUltima ? ultima : a.LowerBound(1);
        Situar(g, fila, col);
        const Foto antes = FotoDe(g, a);
        guion.Olvidar();
        Teclear(tecleado);
        ASSERT_TRUE(g.Editando());
        ASSERT_EQ(g.Text().toStdString(), tecleado.toStdString());
        const Foto tecleada = FotoDe(g, a);
        eventos.n = 0;
        Tecla(c.tecla);
        QApplication::processEvents();
        EXPECT_TRUE(g.Editando());
        EXPECT_EQ(g.Text().toStdString(), tecleado.toStdString());
        EXPECT_EQ(g.Bookmark(), fila);
        EXPECT_EQ(g.Col(), col);
        EXPECT_EQ(eventos.n, 0);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(FotoDe(g, a) == tecleada);
        Tecla(Qt::Key_Escape);
        EXPECT_FALSE(g.Editando());
        EXPECT_TRUE(FotoDe(g, a) == antes);
    }
}

// A line put into the last row of an array for the walk above, and taken out again.
class LineaAlFinal {
public:
    LineaAlFinal(Grilla& g, XArrayDB& a, const std::vector<std::pair<int, QVariant>>& celdas) : g_(g), a_(a)
    {
        const int r = a.UpperBound(1);
        for (int c = a.LowerBound(2); c <= a.UpperBound(2); ++c) antes_ << a.Value(r, c);
        for (const auto& [c, v] : celdas) a.SetValue(r, c, v);
        g.ReBind();
    }
    ~LineaAlFinal()
    {
        if (g_.Editando()) Tecla(Qt::Key_Escape);
        for (int c = a_.LowerBound(2); c <= a_.UpperBound(2); ++c)
            a_.SetValue(a_.UpperBound(1), c, antes_.value(c - a_.LowerBound(2)));
        g_.ReBind();
    }
    int Fila() const { return a_.UpperBound(1); }

private:
    Grilla& g_;
    XArrayDB& a_;
    QVariantList antes_;
};

// After a message answered with Enter the keys go on where the user types:
// `texto` typed and the cell left by Tab, the cell (fila, col) shows `mostrado`.
void TecleoTrasMensaje(Grilla& g, int fila, int col, const QString& texto, const QString& mostrado)
{
    // The person types once the window is active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.window()));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QApplication::focusWidget() == &g || g.isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString();
    TeclearVentana(g.window(), texto);
    TeclaVentana(g.window(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(g.TextoCelda(fila, col).toStdString(), mostrado.toStdString());
}

// A bad date typed and left: the message once, in a real box closed by Enter,
// and the grid goes on: `despues` types on where the cursor now is.
void FechaMala(Grilla& g, int fila, int col, const QString& tecleado, const QString& mensaje, Dlg::Guion& guion,
               const std::vector<Qt::Key>& salidas, const std::function<void(Qt::Key)>& despues)
{
    for (Qt::Key k : salidas) {
        SCOPED_TRACE(QTest::toString(k));
        guion.Olvidar();
        Escribir(g, fila, col, tecleado);
        Tecla(k);
        QApplication::processEvents();
        Tecleo::Quietud();
        ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(guion.Mensajes().front().startsWith(mensaje)) << guion.Mensajes().front().toStdString();
        EXPECT_TRUE(g.isVisible());
        EXPECT_TRUE(g.TextoCelda(fila, col).isEmpty());
        despues(k);
    }
}

class EdicionGrillas : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2005, 3, 10));
        Entorno::FijarRnd([] { return 0.123456789; });
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        qunsetenv("ORMELA_DRIVE_A");
        qunsetenv("ORMELA_DRIVE_B");
    }
    void TearDown() override
    {
        MiModulo::MiPath = anterior;
        Modulos::Olvidar();
        Entorno::FijarRnd({});
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& C() { return base->Crudo(); }

    // The credit-note window, active, of an agent with one collection
    // declared (invoice "0004321", return 0000052 of 14/07/2004).
    std::unique_ptr<Frm_AgenCred> AbrirCreditos() { return AbrirCreditos(AgenteConPercepcion()); }
    Agente AgenteConPercepcion()
    {
        Ventana::FijarLineaDeComandos(QString());
        const Agente agente = NuevoAgente(D());
        Percepcion p;
        p.factura = QStringLiteral("0004321");
        const qlonglong per = NuevaPercepcion(D(), agente.cp01, p);
        D().Ejecutar(QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = ?, AgPer_DDJJNumForm = "
                                    "'0000052', AgPer_DDJJFechaPres = ? WHERE AgPer_ID = ?"),
                     QStringLiteral("OK"), {QDate(2004, 7, 14), QDate(2004, 7, 14), per});
        return agente;
    }
    std::unique_ptr<Frm_AgenCred> AbrirCreditos(const Agente& agente)
    {
        auto f = std::make_unique<Frm_AgenCred>(EntradaCreditos(agente));
        f->show();
        f->Form_Activate();
        QApplication::setActiveWindow(f.get());
        return f;
    }

    // The registration window, shown and made active, of a company's
    // "2 - Reinscripción" after its Inscripción of 01/04/2003.
    std::unique_ptr<Frm_CP01> AbrirReinscripcion()
    {
        MiModulo::Procesando = false;
        D().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('ACME SA')"), QStringLiteral("OK"));
        const qlonglong cmd = D().UltimaClave();
        D().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_Personas, "
                                    "CP01_Contribuyente) VALUES (%1, '1 - Inscripción', #04/01/2003#, 'JURIDICAS', "
                                    "'ACME SA')")
                         .arg(cmd),
                     QStringLiteral("OK"));
        EntradaCP01 e;
        e.cmdId = cmd;
        e.menuCP01Id = QString::number(D().UltimaClave());
        e.personas = 1;
        e.tramiteElegido = QStringLiteral("2 - Reinscripción");
        auto f = std::make_unique<Frm_CP01>(e);
        f->show();
        f->Form_Activate();
        QApplication::setActiveWindow(f.get());
        return f;
    }
    // The grid's page, shown as the user shows it (each page that holds it
    // made current); the outermost page set of the window, or none.
    static QTabWidget* MostrarPagina(Grilla* g, QWidget* ventana)
    {
        QTabWidget* paginas = nullptr;
        for (QWidget* w = g; w && w != ventana; w = w->parentWidget()) {
            QWidget* pila = w->parentWidget();
            if (auto* t = qobject_cast<QTabWidget*>(pila ? pila->parentWidget() : nullptr)) {
                t->setCurrentWidget(w);
                if (!paginas) paginas = t;
            }
            w->show();
        }
        return paginas;
    }

    // The monthly window through the main window's CP03 button.
    bool AbrirSid3(qlonglong cmd, const std::function<void(Frm_SID3*)>& accion)
    {
        RegistrarMensual();
        Frm_Principal* principal = Frm_Principal::Instancia();
        principal->CargarGrilla();
        principal->PonerCmdID(QString());
        principal->PonerCmdID(QString::number(cmd));
        auto vigente = std::make_shared<bool>(true);
        auto abierta = std::make_shared<bool>(false);
        AlAbrirseModal(QStringLiteral("Frm_SID3"), [vigente, abierta, &accion](QWidget* w) {
            if (!*vigente) return;
            *abierta = true;
            Tecleo::Quietud();
            auto* f = qobject_cast<Frm_SID3*>(w);
            ASSERT_NE(f, nullptr);
            accion(f);
            if (f->isVisible()) f->reject();
        });
        principal->Cmd_Sid3->click();
        *vigente = false;
        return *abierta;
    }

    Regional::Alcance perfil{Regional::Perfil::Propio()};
    QString anterior;
};

// ---- Monthly return --------------------------------------------------------------------------------

TEST_F(EdicionGrillas, MonthlyGridKeepsTypedBasesAndATypedExemptionRecomputesAsALoadedOne)
{
    using namespace CalculoSid3;
    const qlonglong cmd = Mensual::Contribuyente(D());
    const qlonglong cp01 = Mensual::Inscripcion(D(), cmd, QDate(2002, 1, 10));
    // Two returns alike but for the first line's exemption: loaded exempt in
    // August, typed exempt in September.
    const qlonglong agosto = Mensual::Retorno(D(), cp01, 8, 2003, QDate(2003, 9, 15), QDate(2003, 9, 15));
    const qlonglong septiembre = Mensual::Retorno(D(), cp01, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
    for (qlonglong s : {agosto, septiembre}) {
        Mensual::LineaRetorno(D(), s, QStringLiteral("990001"), QStringLiteral("Com1:A"), 1000, 3);
        Mensual::LineaRetorno(D(), s, QStringLiteral("990002"), QStringLiteral("Com1:B"), 500, 3.5);
    }
    C().Ejecutar(QStringLiteral("UPDATE Form_Sid3_Act SET SidAct_Exento = 1, SidAct_Zirodozo = 0 "
                                "WHERE Sid_ID = %1 AND SidAct_Codigo = '990001'")
                     .arg(agosto));
    Dlg::Guion guion;
    CajasReales(guion);
    struct Resultado {
        QString gravado, exento, baseImp, zirodozo, minimo, impuesto, filaImpuesto;
    };
    const auto resultado = [](Frm_SID3* f) {
        return Resultado{f->Gravado->text(),
                         f->Exento->text(),
                         f->TDBGrid1->FooterText(ColBaseImp),
                         f->TDBGrid1->FooterText(ColZirodozo),
                         f->TDBGrid1->FooterText(ColMinimo),
                         f->Max_ImpMin->text(),
                         f->TDBGrid1->TextoCelda(0, ColZirodozo)};
    };
    const auto fila = [](Frm_SID3* f, qlonglong sid) {
        for (int i = 0; i < f->Lst_Periodos->count(); ++i)
            if (f->Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong() == sid) return i;
        return -1;
    };
    ASSERT_TRUE(AbrirSid3(cmd, [&](Frm_SID3* f) {
        f->vsIndexTab1->setCurrentIndex(0);
        Tecleo::Elegir(f->Lst_Periodos, fila(f, agosto));
        ASSERT_EQ(f->Sid_ID->text().toLongLong(), agosto);
        const Resultado cargado = resultado(f);
        EXPECT_EQ(cargado.exento, QStringLiteral("1.000,00"));
        EXPECT_EQ(cargado.filaImpuesto, QStringLiteral("0,00"));

        for (Qt::Key salida : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(QTest::toString(salida));
            Tecleo::Elegir(f->Lst_Periodos, fila(f, septiembre));
            ASSERT_EQ(f->Sid_ID->text().toLongLong(), septiembre);
            EXPECT_EQ(f->Exento->text(), QStringLiteral("0,00"));
            guion.Olvidar();
            Escribir(*f->TDBGrid1, 0, ColExento, QStringLiteral("1"));
            Tecla(salida);
            QApplication::processEvents();
            EXPECT_TRUE(guion.Mensajes().isEmpty());
            EXPECT_EQ(f->ArrayActividades.Value(0, ColExento).toString(), QStringLiteral("1"));
            const Resultado tecleado = resultado(f);
            EXPECT_EQ(tecleado.gravado, cargado.gravado);
            EXPECT_EQ(tecleado.exento, cargado.exento);
            EXPECT_EQ(tecleado.baseImp, cargado.baseImp);
            EXPECT_EQ(tecleado.zirodozo, cargado.zirodozo);
            EXPECT_EQ(tecleado.minimo, cargado.minimo);
            EXPECT_EQ(tecleado.impuesto, cargado.impuesto);
            EXPECT_EQ(tecleado.filaImpuesto, cargado.filaImpuesto);
            // Saved: the line's tax and the period's tax are those of the loaded return.
            QTest::mouseClick(f->Cmd_Guardar, Qt::LeftButton);
            EXPECT_DOUBLE_EQ(C().Valor(QStringLiteral("Select SidAct_Zirodozo from Form_Sid3_Act where Sid_ID = %1 "
                                                      "and SidAct_Codigo = '990001'")
                                           .arg(septiembre))
                                 .toDouble(),
                             0);
            EXPECT_NE(C().Valor(QStringLiteral("Select SidAct_Exento from Form_Sid3_Act where Sid_ID = %1 "
                                               "and SidAct_Codigo = '990001'")
                                    .arg(septiembre))
                          .toDouble(),
                      0);
            EXPECT_DOUBLE_EQ(
                C().Valor(QStringLiteral("Select Sid_SubTotal_Tesca from Form_Sid3 where Sid_ID = %1").arg(septiembre))
                    .toDouble(),
                VB::CDbl(cargado.impuesto));
            C().Ejecutar(QStringLiteral("UPDATE Form_Sid3_Act SET SidAct_Exento = 0, SidAct_Zirodozo = 30 "
                                        "WHERE Sid_ID = %1 AND SidAct_Codigo = '990001'")
                             .arg(septiembre));
            Tecleo::Elegir(f->Lst_Periodos, fila(f, agosto));
        }

        // The base of the second line, typed every way.
        Tecleo::Elegir(f->Lst_Periodos, fila(f, septiembre));
        Recorrer(*f->TDBGrid1, f->ArrayActividades, 1, ColBaseImp, 0, kImportes, guion);
        // The last one typed is stored as typed, and its tax follows it.
        EXPECT_NEAR(f->ArrayActividades.Value(1, ColZirodozo).toDouble(), 12345678.91 * 3.5 / 100, 1e-6);
        QTest::mouseClick(f->Cmd_Guardar, Qt::LeftButton);
        EXPECT_EQ(C().Valor(QStringLiteral("Select SidAct_BaseImp from Form_Sid3_Act where Sid_ID = %1 and "
                                           "SidAct_Codigo = '990002'")
                                .arg(septiembre))
                      .toDouble(),
                  12345678.91);

        // Keys that leave the editor in its cell, in the first and the last line.
        f->Lst_Periodos->setCurrentRow(fila(f, septiembre));
        {
            LineaAlFinal linea(*f->TDBGrid1, f->ArrayActividades,
                               {{ColCodigo, QStringLiteral("990003")},
                                {ColDenominacion, QStringLiteral("Com1:C")},
                                {ColAlicuota, QStringLiteral("3")},
                                {ColBaseImp, QStringLiteral("10")}});
            TeclasQueNoSalen(*f->TDBGrid1, f->ArrayActividades, linea.Fila(), ColBaseImp, QStringLiteral("5000"),
                             guion);
        }

        // A base within what the form prints, the save button clicked with the
        // cell still in editing: saved and printed as typed.
        Tecleo::Elegir(f->Lst_Periodos, fila(f, septiembre));
        Escribir(*f->TDBGrid1, 1, ColBaseImp, QStringLiteral("2.300,75"));
        ASSERT_TRUE(f->TDBGrid1->Editando());
        QTest::mouseClick(f->Cmd_Guardar, Qt::LeftButton);
        EXPECT_EQ(C().Valor(QStringLiteral("Select SidAct_BaseImp from Form_Sid3_Act where Sid_ID = %1 and "
                                           "SidAct_Codigo = '990002'")
                                .arg(septiembre))
                      .toDouble(),
                  2300.75);
        // The same by the button's shortcut, Alt+G.
        Tecleo::Elegir(f->Lst_Periodos, fila(f, septiembre));
        Escribir(*f->TDBGrid1, 1, ColBaseImp, QStringLiteral("1.234,56"));
        ASSERT_TRUE(f->TDBGrid1->Editando());
        Tecleo::Atajo(Qt::Key_G);
        EXPECT_EQ(C().Valor(QStringLiteral("Select SidAct_BaseImp from Form_Sid3_Act where Sid_ID = %1 and "
                                           "SidAct_Codigo = '990002'")
                                .arg(septiembre))
                      .toDouble(),
                  1234.56);
        Tecleo::Elegir(f->Lst_Periodos, fila(f, septiembre));
        Escribir(*f->TDBGrid1, 1, ColBaseImp, QStringLiteral("2.300,75"));
        Tecla(Qt::Key_Return);
        QTest::mouseClick(f->Cmd_Guardar, Qt::LeftButton);
        Tecleo::Elegir(f->Lst_Periodos, fila(f, septiembre));
        guion.Olvidar();
        guion.Impresora([this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(base->Carpeta() + QStringLiteral("/salida.pdf"));
            return true;
        });
        f->ImporteDepositado->setText(f->TotalContrib->text());
        f->Cmd_Imprimir_Click();
        ASSERT_GE(f->VSPrinter1()->PageCount(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("2.300,75")), nullptr);
    }));
}

// ---- Annual return ---------------------------------------------------------------------------------

TEST_F(EdicionGrillas, AnnualGridsKeepTypedFiguresAndPrintAsTheSameReturnWrittenStraight)
{
    using namespace CP02;
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong cp01 = NuevaInscripcion(D(), cmd, QDate(2004, 1, 10));
    NuevaActividad(D(), 1, cp01, QStringLiteral("11"), QStringLiteral("KIOSCO"), QDate(2001, 2, 1));
    PrincipalCP02 principal;
    principal.Cmd_ID->setText(QString::number(cmd));
    principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    Dlg::Guion guion;
    CajasReales(guion);
    const auto impresora = [&] {
        guion.Impresora([](QPrinter& p) {
            p.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
    };
    const QString numero = QStringLiteral("123456789");
    const QString archivo = base->Carpeta() + QStringLiteral("/Archivos/CP02_") + numero + QStringLiteral(".txt");
    QStringList tecleadas;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QStringLiteral("2004"));
        f.Cmd_AcepPeriodo_Click();
        f.NumEmpleados->setText(QStringLiteral("7"));
        f.vsIndexTab1->setCurrentIndex(1);
        // Activities: the base, every way (Enter moves down, Tab to the rate).
        Recorrer(*f.TDBGrid1, f.TablaImpAnual, 0, ColBase, 3, kImportes, guion);
        Recorrer(*f.TDBGrid1, f.TablaImpAnual, 0, ColAlicuota, 3, {{"3,5", "3,50", 3.5}}, guion);
        Recorrer(*f.TDBGrid1, f.TablaImpAnual, 0, ColNumEmp, 3, {{"7", "", QStringLiteral("7")}}, guion);
        EXPECT_NEAR(f.TablaImpAnual.Value(0, ColZirodozo).toDouble(), 12345678.91 * 3.5 / 100, 1e-6);
        {
            LineaAlFinal linea(*f.TDBGrid1, f.TablaImpAnual,
                               {{ColCodigo, QStringLiteral("12")}, {ColActividad, QStringLiteral("OTRA")}});
            TeclasQueNoSalen(*f.TDBGrid1, f.TablaImpAnual, linea.Fila(), ColBase, QStringLiteral("5000"), guion);
        }

        // Months: every typed column of July, and its payment date.
        f.vsIndexTab1->setCurrentIndex(2);
        for (int col : {ColBaseMes, ColAnticipo, ColMinimo, ColRetenciones, ColDepositos})
            Recorrer(*f.TDBGrid2, f.TablaAnticipo, 6, col, 9, kImportes, guion);
        Recorrer(*f.TDBGrid2, f.TablaAnticipo, 6, ColFechaPago, 9,
                 {{"20/7/2004", "20/07/2004", QStringLiteral("20/07/2004")}}, guion);
        const int diciembre = f.TablaAnticipo.UpperBound(1);
        TeclasQueNoSalen(*f.TDBGrid2, f.TablaAnticipo, diciembre, ColBaseMes, QStringLiteral("5000"), guion);
        TeclasQueNoSalen(*f.TDBGrid2, f.TablaAnticipo, diciembre, ColFechaPago, QStringLiteral("1506"), guion);
        // Six digits are completed by Enter only.
        Escribir(*f.TDBGrid2, 6, ColFechaPago, QStringLiteral("200704"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(f.TablaAnticipo.Value(6, ColFechaPago).toString(), QStringLiteral("20/07/2004"));
        // A bad payment date, Enter, and the message closed by Enter: the
        // window and the grid go on, the cell is empty, the cursor goes on to
        // "Base Imponible", and what is typed next lands there.
        FechaMala(*f.TDBGrid2, 7, ColFechaPago, QStringLiteral("1506"), QStringLiteral("El formato para la fecha es: "),
                  guion, {Qt::Key_Return}, [&](Qt::Key) {
                      TecleoTrasMensaje(*f.TDBGrid2, 7, ColBaseMes, QStringLiteral("1234,5"),
                                        QStringLiteral("1.234,50"));
                  });
        // August as it was, for the comparison of the printed lines below.
        f.TablaAnticipo.SetValue(7, ColBaseMes, QString());
        f.CalculaTotalGrid2();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.TablaAnticipo.Value(7, ColFechaPago).toString().isEmpty());

        guion.Olvidar();
        impresora();
        f.Cmd_Imprimir->click();
        tecleadas = LineasArchivo(archivo, numero);
        EXPECT_EQ(tecleadas.size(), 2) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    }));
    ASSERT_EQ(tecleadas.size(), 2);
    // Stored as typed.
    EXPECT_EQ(
        C().Valor(QStringLiteral("Select CPIA_BaseImponible from Cp02_ImpAnual where CPIA_Codigo = '11'")).toDouble(),
        12345678.91);
    EXPECT_EQ(C().Valor(QStringLiteral("Select CPIA_Alicuota from Cp02_ImpAnual where CPIA_Codigo = '11'")).toDouble(),
              3.5);
    for (const char* columna :
         {"CPAM_BaseImponible", "CPAM_AnticipDeter", "CPAM_ZirodozoMin", "CPAM_Retenciones", "CPAM_Depos"})
        EXPECT_EQ(C().Valor(QStringLiteral("Select %1 from Cp02_AnticMin where CPAM_BaseImponible is not null")
                                .arg(QLatin1String(columna)))
                      .toDouble(),
                  12345678.91)
            << columna;
    // The same figures written straight into the database print the same record.
    C().Ejecutar(QStringLiteral("UPDATE Cp02_ImpAnual SET CPIA_BaseImponible = 12345678.91, CPIA_Alicuota = 3.5 "
                                "WHERE CPIA_Codigo = '11';"
                                "UPDATE Cp02_AnticMin SET CPAM_BaseImponible = 12345678.91, CPAM_AnticipDeter = "
                                "12345678.91, CPAM_ZirodozoMin = 12345678.91, CPAM_Retenciones = 12345678.91, "
                                "CPAM_Depos = 12345678.91 WHERE CPAM_BaseImponible is not null"));
    QFile::remove(archivo);
    QStringList escritas;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        guion.Olvidar();
        impresora();
        f.Cmd_Imprimir->click();
        escritas = LineasArchivo(archivo, numero);
    }));
    EXPECT_EQ(escritas, tecleadas);
    EXPECT_TRUE(tecleadas.value(0).contains(QLatin1String("12345678.91"))) << tecleadas.value(0).toStdString();
}

// The exemption dates of the annual return: after the date message answered
// by Enter, the box keeps its width and the leave check runs again whether
// the user leaves by Tab or by a click on another box; with no window active
// the box holds its width all the same.
TEST_F(EdicionGrillas, AnnualExemptionDateKeepsItsWidthAndItsCheckAfterTheMessage)
{
    const qlonglong cmd = NuevoContribuyente(D());
    NuevaInscripcion(D(), cmd, QDate(2004, 1, 10));
    PrincipalCP02 principal;
    principal.Cmd_ID->setText(QString::number(cmd));
    principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    Dlg::Guion guion;
    CajasReales(guion);
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QStringLiteral("2004"));
        f.Cmd_AcepPeriodo_Click();
        f.NumEmpleados->setText(QStringLiteral("7"));
        QLineEdit* fecha = f.Fecha(10);
        QWidget* pagina = fecha->parentWidget();
        f.vsIndexTab1->setCurrentIndex(f.vsIndexTab1->indexOf(pagina));
        ASSERT_TRUE(fecha->isVisible());
        const auto volver = [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            EXPECT_EQ(QApplication::focusWidget(), fecha);
        };
        const std::vector<std::pair<const char*, std::function<void()>>> salidas = {
            {"Tab", [&] { TeclaVentana(&f, Qt::Key_Tab); }},
            {"Enter", [&] { TeclaVentana(&f, Qt::Key_Return); }},
            {"clic en otra caja", [&] { QTest::mouseClick(f.Text2(10), Qt::LeftButton); }},
            {"clic en otra pestaña",
             [&] {
                 QTabBar* barra = f.vsIndexTab1->tabBar();
                 QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
             }},
        };
        for (const auto& [nombre, salir] : salidas) {
            SCOPED_TRACE(nombre);
            QTest::mouseClick(fecha, Qt::LeftButton);
            ASSERT_EQ(QApplication::focusWidget(), fecha);
            fecha->selectAll();
            guion.Olvidar();
            TeclearVentana(&f, QStringLiteral("3199"));
            salir();
            QApplication::processEvents();
            ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(guion.Mensajes().front().startsWith(QStringLiteral("La fecha ingresada no es válida")));
            volver();
            // Typing goes on in the box, within its ten characters.
            TeclearVentana(&f, QStringLiteral("2003999999"));
            EXPECT_LE(fecha->text().size(), 10) << fecha->text().toStdString();
            // Still not a date: leaving is checked again, the same way.
            guion.Olvidar();
            salir();
            QApplication::processEvents();
            EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            volver();
            fecha->selectAll();
            TeclearVentana(&f, QStringLiteral("31122003"));
            guion.Olvidar();
            salir();
            QApplication::processEvents();
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(fecha->text(), QStringLiteral("31/12/2003"));
            EXPECT_NE(QApplication::focusWidget(), fecha);
        }
        // After the save's message about the exemption dates, the same.
        fecha->setText(QStringLiteral("02/02/2003"));
        f.Fecha(11)->setText(QStringLiteral("01/01/2003"));
        guion.Olvidar();
        QTest::mouseClick(f.Cmd_Guardar, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(guion.Mensajes(), QStringList{QStringLiteral(
                                        "Error la fecha de Inicio es mayor a la fecha de Finalización...")});
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.vsIndexTab1->setCurrentIndex(f.vsIndexTab1->indexOf(pagina));
        QTest::mouseClick(fecha, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), fecha);
        fecha->selectAll();
        TeclearVentana(&f, QStringLiteral("319920039999"));
        EXPECT_EQ(fecha->text(), QStringLiteral("3199200399"));
        guion.Olvidar();
        QTest::mouseClick(f.Text2(10), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        volver();
        // The box holds its width itself: with no window active (as without a
        // window manager) the window's key filters see no key, and the box
        // still takes ten characters.
        fecha->selectAll();
        QApplication::setActiveWindow(nullptr);
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(fecha, QStringLiteral("310220030101"));
        EXPECT_EQ(fecha->text(), QStringLiteral("3102200301"));
    }));
}

// ---- Registration ----------------------------------------------------------------------------------

TEST_F(EdicionGrillas, RegistrationGridsTakeDatesAndExemptionsAndABadDateShowsOneMessage)
{
    Dlg::Guion guion;
    CajasReales(guion);
    auto f = AbrirReinscripcion();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    const std::vector<Valor> fechas = {{"311203", "31/12/2003", QStringLiteral("31/12/2003")},
                                       {"31122003", "31/12/2003", QStringLiteral("31/12/2003")},
                                       {"5-3-2003", "05/03/2003", QStringLiteral("05/03/2003")}};
    const std::vector<Valor> exentos = {{"5", "", QStringLiteral("5")}, {"0", "", QStringLiteral("0")}};
    XArrayDB* arrays[] = {&f->ArrayComercio1, &f->ArrayComercio2, &f->ArrayComercio3, &f->ArrayAperturas};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("TDBGrid" + std::to_string(n));
        Grilla* g = f->GrillaNumero(n);
        XArrayDB& a = *arrays[n - 1];
        ASSERT_GE(a.UpperBound(1), 3);
        for (int r = 0; r < 3; ++r) {
            a.SetValue(r, 0, QStringLiteral("35301%1").arg(r));
            a.SetValue(r, 1, QStringLiteral("ACTIVIDAD %1").arg(r));
        }
        g->ReBind();
        MostrarPagina(g, f.get());
        ASSERT_TRUE(g->isVisible());
        Recorrer(*g, a, 1, 5, 3, fechas, guion);
        Recorrer(*g, a, 1, 7, 3, exentos, guion);
        {
            LineaAlFinal linea(*g, a, {{0, QStringLiteral("353019")}, {1, QStringLiteral("ACTIVIDAD 9")}});
            TeclasQueNoSalen(*g, a, linea.Fila(), 5, QStringLiteral("0503"), guion);
            TeclasQueNoSalen(*g, a, linea.Fila(), 7, QStringLiteral("5"), guion);
        }
        // Enter empties the cell and goes down; a refused move keeps the cell
        // in editing. What is typed next lands there.
        FechaMala(*g, 1, 5, QStringLiteral("3112"), QStringLiteral("El formato para la fecha es: "), guion,
                  {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down}, [&](Qt::Key k) {
                      TecleoTrasMensaje(*g, k == Qt::Key_Return ? 2 : 1, 5, QStringLiteral("311203"),
                                        QStringLiteral("31/12/2003"));
                  });
        if (n != 1) continue;
        // The first business's exemption warning, raised as the typed value
        // is accepted by Enter: the value stays, the cursor goes down, and
        // what is typed next lands there.
        a.SetValue(1, 0, QStringLiteral("951110"));
        a.SetValue(1, 7, QStringLiteral("0"));
        g->Refresh();
        guion.Olvidar();
        Escribir(*g, 1, 7, QStringLiteral("5"));
        Tecla(Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_TRUE(guion.Mensajes().front().startsWith(QStringLiteral("Ud. deberá complir")));
        EXPECT_EQ(a.Value(1, 7).toString(), QStringLiteral("5"));
        TecleoTrasMensaje(*g, 2, 7, QStringLiteral("3"), QStringLiteral("3"));
        a.SetValue(1, 0, QStringLiteral("353011"));
        g->Refresh();
    }
}

// ---- Credit notes ----------------------------------------------------------------------------------

TEST_F(EdicionGrillas, CreditNoteListKeepsTypedTextsAmountsAndDatesAndTheDeclaredListsShowTextsAsStored)
{
    Dlg::Guion guion;
    CajasReales(guion);
    auto f = AbrirCreditos();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // The declared list: the invoice and the return's number as stored, the
    // amounts formatted.
    ASSERT_EQ(f->TDB_Per->Columnas() > 9, true);
    EXPECT_EQ(f->TDB_Per->TextoCelda(0, 1), QStringLiteral("0004321"));
    EXPECT_EQ(f->TDB_Per->TextoCelda(0, 9), QStringLiteral("0000052"));
    EXPECT_EQ(f->TDB_Per->TextoCelda(0, 5), QStringLiteral("30,00"));

    f->TDB_Per->SetBookmark(0);
    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
        auto* d = static_cast<Frm_AgenCredAdd*>(w);
        d->Numero(0)->setText(QStringLiteral("10"));
        d->Command2_Click();
    });
    f->Elegir(true);
    f->Cmd_Guardar_Click();
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Creditos().size(), 1u);
    QApplication::setActiveWindow(f.get());
    Grilla& g = *f->TDB_Credito;
    ASSERT_TRUE(g.isVisible());
    XArrayDB& a = *g.Array();
    const auto guardado = [&](const char* columna) {
        return C().Valor(QStringLiteral("Select %1 from Form_AgentCredito").arg(QLatin1String(columna)));
    };
    // The list takes each amount as stored (the number the file holds, which
    // the printed form reads too) and shows it with two decimals.
    Recorrer(g, a, 0, 2, 0, kImportes, guion);
    EXPECT_EQ(guardado("AgCre_Importe").toDouble(), 12345678.91);
    Recorrer(g, a, 0, 1, 0, {{"0004321", "", QStringLiteral("0004321")}}, guion);
    EXPECT_EQ(guardado("AgCre_NumFactura").toString(), QStringLiteral("0004321"));
    Recorrer(g, a, 0, 3, 0, {{"05/03/2004", "", QStringLiteral("05/03/2004")}}, guion);
    EXPECT_FALSE(guardado("AgCre_Fecha").isNull());
    // One credit note: its row is the first and the last.
    ASSERT_EQ(a.Count(1), 1);
    TeclasQueNoSalen(g, a, 0, 2, QStringLiteral("5000"), guion);
    TeclasQueNoSalen(g, a, 0, 3, QStringLiteral("0503"), guion);
}

// ---- Pastes ----------------------------------------------------------------------------------------
//
// A paste into a cell goes through the window's and the grid's key filters as
// the same keys typed would: what typing refuses is dropped (a letter in a
// date), and where every key is swallowed (a line without an activity)
// nothing goes in. In an amount's cell a refused character refuses the whole
// paste: what is left ("1,5E+06" as 1,506, "-1000" as 1000) would be another
// amount. Every way a person pastes: Ctrl+V on the cell or in its editor,
// Shift+Insert, the context menu, a drop.

// A key with Ctrl as a keyboard gives it: its character is the control one
// (QTest would give the letter, which a window's filter would type).
void ConCtrl(Qt::Key k)
{
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), k, QString(QChar(char16_t(k - Qt::Key_A + 1))),
                        Qt::ControlModifier);
}

QLineEdit* EditorAbierto(Grilla& g)
{
    return g.Editando() ? qobject_cast<QLineEdit*>(QApplication::focusWidget()) : nullptr;
}

struct Pegada {
    const char* nombre;
    // What the person does first on the current cell, not in editing (the
    // same then comes before the keys typed for the comparison).
    std::function<void(Grilla&)> preparar;
    // Pastes the clipboard's text.
    std::function<void(Grilla&)> pegar;
};

const std::vector<Pegada>& Pegadas()
{
    const auto nada = [](Grilla&) {};
    const auto f2 = [](Grilla&) { Tecla(Qt::Key_F2); };
    static const std::vector<Pegada> p = {
        {"Ctrl+V sobre la celda", nada, [](Grilla&) { ConCtrl(Qt::Key_V); }},
        {"1, Ctrl+A y Ctrl+V",
         [](Grilla&) {
             Teclear(QStringLiteral("1"));
             ConCtrl(Qt::Key_A);
         },
         [](Grilla&) { ConCtrl(Qt::Key_V); }},
        {"F2 y Shift+Insert", f2,
         [](Grilla&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier); }},
        {"F2 y el menú", f2,
         [](Grilla& g) {
             QLineEdit* e = EditorAbierto(g);
             ASSERT_NE(e, nullptr);
             QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), e->mapToGlobal(QPoint(2, 2)));
             QApplication::sendEvent(e, &ev);
             QMenu* menu = nullptr;
             for (QWidget* t : QApplication::topLevelWidgets())
                 if (auto* m = qobject_cast<QMenu*>(t); m && m->isVisible()) menu = m;
             ASSERT_NE(menu, nullptr);
             for (QAction* a : menu->actions())
                 if (a->text().startsWith(QLatin1String("&Paste"))) a->trigger();
             menu->close();
             // The offscreen platform leaves no window active after a popup;
             // a desktop gives the activation back to the window under it.
             g.window()->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(g.window()));
         }},
        {"F2, End y soltar",
         [](Grilla&) {
             Tecla(Qt::Key_F2);
             Tecla(Qt::Key_End);
         },
         [](Grilla& g) {
             QLineEdit* e = EditorAbierto(g);
             ASSERT_NE(e, nullptr);
             QMimeData datos;
             datos.setText(QGuiApplication::clipboard()->text());
             const QPoint donde(e->width() - 2, e->height() / 2);
             QDragEnterEvent entra(donde, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &entra);
             QDropEvent ev(donde, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(e, &ev);
         }},
    };
    return p;
}

QVariantList Celdas(const XArrayDB& a)
{
    QVariantList v;
    for (int r = a.LowerBound(1); r <= a.UpperBound(1); ++r)
        for (int c = a.LowerBound(2); c <= a.UpperBound(2); ++c) v << a.Value(r, c);
    return v;
}
void PonerCeldas(XArrayDB& a, const QVariantList& v)
{
    int i = 0;
    for (int r = a.LowerBound(1); r <= a.UpperBound(1); ++r)
        for (int c = a.LowerBound(2); c <= a.UpperBound(2); ++c) a.SetValue(r, c, v.value(i++));
}

// A paste case: `pegado` into (fila, col), emptied first; the cell then holds
// `puesto` in its editor, as typing the same keys leaves it.
struct CasoPegado {
    int fila;
    int col;
    const char* pegado;
    const char* puesto;
};

// Each case pasted every way, then the cell left by Tab: the editor holds what
// typing the same keys leaves, the array afterwards (computed cells included)
// is what typing and Tab leave, and no message shows. The array is put back
// as it was after each try.
void PegarComoTecleado(Grilla& g, XArrayDB& a, const std::vector<CasoPegado>& casos, Dlg::Guion& guion)
{
    const QVariantList inicial = Celdas(a);
    for (const CasoPegado& c : casos) {
        const QString pegado = QString::fromUtf8(c.pegado);
        SCOPED_TRACE(std::string("(") + std::to_string(c.fila) + "," + std::to_string(c.col) + ") <- " + c.pegado);
        const auto desde = [&] {
            if (g.Editando()) Tecla(Qt::Key_Escape);
            // Entered from another cell every time, also after a refused edit
            // that kept the cell: the window's move into it runs alike.
            if (g.Bookmark() == c.fila && g.Col() == c.col) Situar(g, c.fila, c.col == 0 ? 1 : 0);
            PonerCeldas(a, inicial);
            a.SetValue(c.fila, c.col, QString());
            g.Refresh();
            Situar(g, c.fila, c.col);
            guion.Olvidar();
        };
        // Typed key by key on the cell.
        desde();
        Teclear(pegado);
        EXPECT_EQ(g.Text().toStdString(), c.puesto);
        for (const Pegada& p : Pegadas()) {
            SCOPED_TRACE(p.nombre);
            // The same keys typed after the way's first steps...
            desde();
            p.preparar(g);
            Teclear(pegado);
            const QString tecleado = g.Text();
            Tecla(Qt::Key_Tab);
            QApplication::processEvents();
            const QVariantList trasTeclear = Celdas(a);
            const QStringList mensajes = guion.Mensajes();
            // ...and pasted.
            desde();
            p.preparar(g);
            QGuiApplication::clipboard()->setText(pegado);
            p.pegar(g);
            QApplication::processEvents();
            EXPECT_EQ(g.Text().toStdString(), tecleado.toStdString());
            Tecla(Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(guion.Mensajes(), mensajes);
            const QVariantList despues = Celdas(a);
            for (int i = 0; i < despues.size(); ++i)
                EXPECT_TRUE(despues.at(i) == trasTeclear.at(i))
                    << "celda " << i << ": " << despues.at(i).toString().toStdString() << " / "
                    << trasTeclear.at(i).toString().toStdString();
        }
    }
    if (g.Editando()) Tecla(Qt::Key_Escape);
    PonerCeldas(a, inicial);
    g.Refresh();
}

// Each text pasted every way into an amount's cell, emptied first: the editor
// keeps what it showed after the way's first steps, and Tab leaves the array
// as those steps and an editor opened and left alone leave it (computed cells
// included), without a message.
void PegadoRechazado(Grilla& g, XArrayDB& a, int fila, int col, const QStringList& textos, Dlg::Guion& guion)
{
    const QVariantList inicial = Celdas(a);
    for (const QString& pegado : textos) {
        SCOPED_TRACE(std::string("(") + std::to_string(fila) + "," + std::to_string(col) + ") <- " +
                     pegado.toStdString());
        const auto desde = [&] {
            if (g.Editando()) Tecla(Qt::Key_Escape);
            PonerCeldas(a, inicial);
            a.SetValue(fila, col, QString());
            g.Refresh();
            Situar(g, fila, col);
            guion.Olvidar();
        };
        for (const Pegada& p : Pegadas()) {
            SCOPED_TRACE(p.nombre);
            // The way's first steps, and the editor open as a paste opens it.
            desde();
            p.preparar(g);
            if (!g.Editando()) Tecla(Qt::Key_F2);
            const QString mostrado = g.Text();
            Tecla(Qt::Key_Tab);
            QApplication::processEvents();
            const QVariantList sinPegar = Celdas(a);
            desde();
            p.preparar(g);
            QGuiApplication::clipboard()->setText(pegado);
            p.pegar(g);
            QApplication::processEvents();
            EXPECT_EQ(g.Text().toStdString(), mostrado.toStdString());
            Tecla(Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            const QVariantList despues = Celdas(a);
            for (int i = 0; i < despues.size(); ++i)
                EXPECT_TRUE(despues.at(i) == sinPegar.at(i))
                    << "celda " << i << ": " << despues.at(i).toString().toStdString() << " / "
                    << sinPegar.at(i).toString().toStdString();
        }
    }
    if (g.Editando()) Tecla(Qt::Key_Escape);
    PonerCeldas(a, inicial);
    g.Refresh();
}

TEST_F(EdicionGrillas, APasteIntoTheAnnualGridsGoesThroughTheirKeyFiltersAndNoNegativeIsStored)
{
    using namespace CP02;
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong cp01 = NuevaInscripcion(D(), cmd, QDate(2004, 1, 10));
    NuevaActividad(D(), 1, cp01, QStringLiteral("11"), QStringLiteral("KIOSCO"), QDate(2001, 2, 1));
    PrincipalCP02 principal;
    principal.Cmd_ID->setText(QString::number(cmd));
    principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    Dlg::Guion guion;
    CajasReales(guion);
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QStringLiteral("2004"));
        f.Cmd_AcepPeriodo_Click();
        f.NumEmpleados->setText(QStringLiteral("7"));
        f.vsIndexTab1->setCurrentIndex(1);
        // Line 0 holds the activity; line 1 has no code, so every key is swallowed there.
        ASSERT_FALSE(VB::CStr(f.TablaImpAnual.Value(0, ColCodigo)).isEmpty());
        ASSERT_TRUE(VB::CStr(f.TablaImpAnual.Value(1, ColCodigo)).isEmpty());
        PegarComoTecleado(*f.TDBGrid1, f.TablaImpAnual,
                          {
                              {0, ColBase, "1.234,56", "1.234,56"},
                              {0, ColBase, "12345678,91", "12345678,91"},
                              {0, ColNumEmp, "75", "75"},
                              {1, ColBase, "5000", ""},
                              {1, ColNumEmp, "3", ""},
                          },
                          guion);
        const QStringList otraCifra = {"-1000", "1,2,3", "ABC", "1,5E+06", "1e5"};
        PegadoRechazado(*f.TDBGrid1, f.TablaImpAnual, 0, ColBase, otraCifra, guion);
        PegadoRechazado(*f.TDBGrid1, f.TablaImpAnual, 0, ColAlicuota, {"-3,5", "3,5%"}, guion);
        PegadoRechazado(*f.TDBGrid1, f.TablaImpAnual, 0, ColNumEmp, {"7,5", "1e5", "-3"}, guion);
        f.vsIndexTab1->setCurrentIndex(2);
        PegarComoTecleado(*f.TDBGrid2, f.TablaAnticipo,
                          {
                              {6, ColRetenciones, "1.500,25", "1.500,25"},
                              {6, ColFechaPago, "20-07-2004", "20/07/2004"},
                              {6, ColFechaPago, "-", "/"},
                          },
                          guion);
        PegadoRechazado(*f.TDBGrid2, f.TablaAnticipo, 6, ColDepositos, {"-77", "1,5E+06"}, guion);
        PegadoRechazado(*f.TDBGrid2, f.TablaAnticipo, 6, ColBaseMes, {"ABC", "1e5"}, guion);

        // The issue's own walks, then saved: no negative nor exponent reaches
        // the file as another figure, and a base pasted into a line without an
        // activity changes nothing.
        f.vsIndexTab1->setCurrentIndex(1);
        Situar(*f.TDBGrid1, 0, ColBase);
        Teclear(QStringLiteral("1"));
        QGuiApplication::clipboard()->setText(QStringLiteral("-1000"));
        ConCtrl(Qt::Key_A);
        ConCtrl(Qt::Key_V);
        QGuiApplication::clipboard()->setText(QStringLiteral("1,5E+06"));
        ConCtrl(Qt::Key_V);
        Tecla(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(VB::CDbl(VB::CStr(f.TablaImpAnual.Value(0, ColBase))), 1);
        // Copied cells (a tab between them) are no typing: the paste is refused whole.
        Situar(*f.TDBGrid1, 0, ColBase);
        const QString mostrado = f.TDBGrid1->Text();
        QGuiApplication::clipboard()->setText(QStringLiteral("12\t34"));
        ConCtrl(Qt::Key_V);
        EXPECT_EQ(f.TDBGrid1->Text(), mostrado);
        Tecla(Qt::Key_Escape);
        Situar(*f.TDBGrid1, 0, ColNumEmp);
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        ConCtrl(Qt::Key_V);
        Tecla(Qt::Key_Tab);
        const QString total = f.TDBGrid1->FooterText(ColBase);
        Situar(*f.TDBGrid1, 1, ColBase);
        QGuiApplication::clipboard()->setText(QStringLiteral("4000"));
        ConCtrl(Qt::Key_V);
        Tecla(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(VB::CStr(f.TablaImpAnual.Value(1, ColBase)).isEmpty());
        EXPECT_EQ(f.TDBGrid1->FooterText(ColBase), total);
        f.vsIndexTab1->setCurrentIndex(2);
        Situar(*f.TDBGrid2, 6, ColDepositos);
        QGuiApplication::clipboard()->setText(QStringLiteral("-77"));
        ConCtrl(Qt::Key_V);
        Tecla(Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(f.TDBGrid2->FooterText(ColDepositos).contains(QLatin1Char('-')))
            << f.TDBGrid2->FooterText(ColDepositos).toStdString();
        guion.Olvidar();
        QTest::mouseClick(f.Cmd_Guardar, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    }));
    EXPECT_EQ(
        C().Valor(QStringLiteral("Select CPIA_BaseImponible from Cp02_ImpAnual where CPIA_Codigo = '11'")).toDouble(),
        1);
    EXPECT_EQ(C().Valor(QStringLiteral("Select count(*) from Cp02_ImpAnual where CPIA_BaseImponible < 0")).toInt(), 0);
    EXPECT_EQ(C().Valor(QStringLiteral("Select count(*) from Cp02_AnticMin where CPAM_Depos <> 0")).toInt(), 0);
}

TEST_F(EdicionGrillas, APasteIntoTheMonthlyReturnsGridGoesThroughItsKeyFilter)
{
    using namespace CalculoSid3;
    const qlonglong cmd = Mensual::Contribuyente(D());
    const qlonglong cp01 = Mensual::Inscripcion(D(), cmd, QDate(2002, 1, 10));
    const qlonglong sid = Mensual::Retorno(D(), cp01, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
    Mensual::LineaRetorno(D(), sid, QStringLiteral("990001"), QStringLiteral("Com1:A"), 1000, 3);
    Dlg::Guion guion;
    CajasReales(guion);
    ASSERT_TRUE(AbrirSid3(cmd, [&](Frm_SID3* f) {
        f->vsIndexTab1->setCurrentIndex(0);
        Tecleo::Elegir(f->Lst_Periodos, 0);
        ASSERT_EQ(f->Sid_ID->text().toLongLong(), sid);
        ASSERT_TRUE(f->ArrayActividades.Value(1, ColCodigo).toString().isEmpty());
        PegarComoTecleado(*f->TDBGrid1, f->ArrayActividades,
                          {
                              {0, ColBaseImp, "2.300", "2.300"},
                              {0, ColExento, "-1", "1"},
                              {1, ColBaseImp, "500", ""},
                          },
                          guion);
        PegadoRechazado(*f->TDBGrid1, f->ArrayActividades, 0, ColBaseImp, {"-500", "X1", "2,5E+03", "1e5"}, guion);
    }));
}

TEST_F(EdicionGrillas, APasteIntoTheRegistrationGridsGoesThroughTheirKeyFilter)
{
    Dlg::Guion guion;
    CajasReales(guion);
    auto f = AbrirReinscripcion();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    XArrayDB* arrays[] = {&f->ArrayComercio1, &f->ArrayComercio2, &f->ArrayComercio3, &f->ArrayAperturas};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("TDBGrid" + std::to_string(n));
        Grilla* g = f->GrillaNumero(n);
        XArrayDB& a = *arrays[n - 1];
        a.SetValue(0, 0, QStringLiteral("353010"));
        a.SetValue(0, 1, QStringLiteral("ACTIVIDAD 0"));
        g->ReBind();
        MostrarPagina(g, f.get());
        ASSERT_TRUE(g->isVisible());
        // Dates: any key but a digit is the date separator; a line without
        // an activity takes nothing.
        PegarComoTecleado(*g, a,
                          {
                              {0, 5, "5-3-2003", "5/3/2003"},
                              {0, 5, "31.12.03", "31/12/03"},
                              {0, 7, "5", "5"},
                              {1, 5, "05/03/2003", ""},
                          },
                          guion);
    }
}

TEST_F(EdicionGrillas, APasteIntoTheCreditNoteListIsTypedAsItsKeysWould)
{
    Dlg::Guion guion;
    CajasReales(guion);
    auto f = AbrirCreditos();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->TDB_Per->SetBookmark(0);
    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
        auto* d = static_cast<Frm_AgenCredAdd*>(w);
        d->Numero(0)->setText(QStringLiteral("10"));
        d->Command2_Click();
    });
    f->Elegir(true);
    f->Cmd_Guardar_Click();
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Creditos().size(), 1u);
    QApplication::setActiveWindow(f.get());
    Grilla& g = *f->TDB_Credito;
    ASSERT_TRUE(g.isVisible());
    // The list has no key filter of its own: the window's capitals, and the
    // amount's check when the cell is left.
    PegarComoTecleado(g, *g.Array(),
                      {
                          {0, 1, "a-12", "A-12"},
                          {0, 2, "1.234,5", "1.234,5"},
                      },
                      guion);
}

// ---- A refused text in a cell -----------------------------------------------------------------------
//
// An amount cell typed with a text that is no figure ("1.2": the point groups
// in threes in the program's profile), in every grid where amounts are typed,
// and the credit-note list's date typed with one that is no date
// ("32/13/2023"), and every way a person tries to go on: Enter, Tab, a click
// on another box, on another row, on the window's list, on an option, a right
// click on another box, "Guardar" and its access key, another page. Each says
// why once (the grid's message, or the date's) and does nothing else: the
// cell stays in editing with the text and the focus, its stored value, the
// footers, the window's other controls (pages, lists, options) and the file
// as they were, and no menu opens; Escape then gives the value back. "Salir",
// Alt+S and the frame's close box close the window without a word, storing
// nothing; "Nuevo" (the monthly return's "Nuevo Per.", its new period not
// given) starts over without a word, storing nothing. (The annual count of employees takes digits alone: no such text
// can be typed there; the other grids take no typed amount. No window with a
// grid that takes typing has a check box or a combo box beside it: the
// platform's own table clicks those.)

struct CeldaRechazada {
    QString nombre;
    Ventana* ventana = nullptr;
    Grilla* grilla = nullptr;
    int fila = 0, col = 0;
    QPushButton* guardar = nullptr;
    QPushButton* salir = nullptr;
    QTabWidget* paginas = nullptr; // none: the grid lies on no page (the credit-note list)
    std::function<QString()> archivo; // what the file holds that the window could write
    QString tecleado = QStringLiteral("1.2");
    QString aviso = {}; // what it says; none: the grid's own words for an amount
    // What the cell holds once refused: the text as typed, or (a registration
    // date, as that window does) nothing; that window also copies the typing
    // into the array as it goes, whose value is then looked at once given back.
    std::optional<QString> queda = {};
    bool copiaElTecleo = false;
    QPushButton* nuevo = nullptr; // the window's start over, where it has one
};

enum class Efecto { Avisa, Cierra, EmpiezaDeNuevo };
struct Intento {
    const char* nombre;
    Efecto efecto;
    std::function<void(const CeldaRechazada&)> hacer;
    // Whether the window has what the attempt clicks.
    std::function<bool(const CeldaRechazada&)> hay = [](const CeldaRechazada&) { return true; };
};

int PaginaDe(const CeldaRechazada& c)
{
    for (QWidget* w = c.grilla; c.paginas && w; w = w->parentWidget())
        if (const int i = c.paginas->indexOf(w); i >= 0) return i;
    return -1;
}

// The first control of kind T of the window beside the grid that a person
// can click (shown, enabled, taking the focus), and that `util` accepts.
template <class T>
T* Otro(const CeldaRechazada& c, const std::function<bool(T*)>& util = {})
{
    for (T* w : c.ventana->findChildren<T*>())
        if (w->isVisible() && w->isEnabled() && !c.grilla->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus &&
            (!util || util(w)))
            return w;
    return nullptr;
}
QLineEdit* OtraCaja(const CeldaRechazada& c) { return Otro<QLineEdit>(c); }
QListWidget* Lista(const CeldaRechazada& c)
{
    return Otro<QListWidget>(c, [](QListWidget* l) { return l->count() > 0; });
}
QRadioButton* Opcion(const CeldaRechazada& c)
{
    return Otro<QRadioButton>(c, [](QRadioButton* o) { return !o->isChecked(); });
}

// What the window's other controls show: the page, each list's chosen row,
// each option and check, each combo box's text.
QStringList Controles(const CeldaRechazada& c)
{
    QStringList l;
    if (c.paginas) l << QString::number(c.paginas->currentIndex());
    for (QListWidget* w : c.ventana->findChildren<QListWidget*>())
        l << w->objectName() + QLatin1Char('=') + QString::number(w->currentRow());
    for (QAbstractButton* w : c.ventana->findChildren<QAbstractButton*>())
        if (w->isCheckable()) l << w->objectName() + QLatin1Char('=') + QString::number(w->isChecked());
    for (QComboBox* w : c.ventana->findChildren<QComboBox*>())
        l << w->objectName() + QLatin1Char('=') + w->currentText();
    return l;
}

const std::vector<Intento>& Intentos()
{
    static const std::vector<Intento> i = {
        {"Enter", Efecto::Avisa, [](const CeldaRechazada&) { Tecla(Qt::Key_Return); }},
        {"Tab", Efecto::Avisa, [](const CeldaRechazada&) { Tecla(Qt::Key_Tab); }},
        {"clic en otra caja", Efecto::Avisa,
         [](const CeldaRechazada& c) {
             QLineEdit* otra = OtraCaja(c);
             ASSERT_NE(otra, nullptr);
             Tecleo::Clic(otra);
         }},
        {"clic en otra fila", Efecto::Avisa,
         [](const CeldaRechazada& c) {
             // The row below, or where the grid has none, below its rows.
             const Grilla& g = *c.grilla;
             const QModelIndex otra = g.model()->index(c.fila + 1, c.col);
             const QRect r = g.visualRect(otra);
             Tecleo::Clic(g.viewport(), r.isValid() ? r.center() : QPoint(4, g.viewport()->height() - 4));
         }},
        {"clic en la lista", Efecto::Avisa, [](const CeldaRechazada& c) { Tecleo::Elegir(Lista(c), 0); },
         [](const CeldaRechazada& c) { return Lista(c) != nullptr; }},
        {"clic en una opción", Efecto::Avisa, [](const CeldaRechazada& c) { Tecleo::Clic(Opcion(c)); },
         [](const CeldaRechazada& c) { return Opcion(c) != nullptr; }},
        {"clic derecho en otra caja", Efecto::Avisa,
         [](const CeldaRechazada& c) {
             QLineEdit* otra = OtraCaja(c);
             ASSERT_NE(otra, nullptr);
             QTest::mouseClick(c.ventana->windowHandle(), Qt::RightButton, {},
                               otra->mapTo(c.ventana, otra->rect().center()));
         }},
        {"Guardar", Efecto::Avisa, [](const CeldaRechazada& c) { Tecleo::Clic(c.guardar); }},
        {"Alt+G", Efecto::Avisa, [](const CeldaRechazada&) { Tecleo::Atajo(Qt::Key_G); }},
        {"otra página", Efecto::Avisa,
         [](const CeldaRechazada& c) {
             QTabBar* barra = c.paginas->tabBar();
             Tecleo::Clic(barra, barra->tabRect(PaginaDe(c) == 1 ? 2 : 1).center());
         },
         [](const CeldaRechazada& c) { return c.paginas != nullptr; }},
        {"Salir", Efecto::Cierra, [](const CeldaRechazada& c) { Tecleo::Clic(c.salir); }},
        {"Alt+S", Efecto::Cierra, [](const CeldaRechazada&) { Tecleo::Atajo(Qt::Key_S); }},
        // The frame's close box, as the window system asks it.
        {"cierre del marco", Efecto::Cierra, [](const CeldaRechazada& c) { c.ventana->windowHandle()->close(); }},
        {"Nuevo", Efecto::EmpiezaDeNuevo,
         [](const CeldaRechazada& c) {
             // The monthly return's asks the new period: not given, the return is read again.
             AlAbrirseModal(QStringLiteral("NuevoTramite"), [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
             Tecleo::Clic(c.nuevo);
         },
         [](const CeldaRechazada& c) { return c.nuevo != nullptr; }},
    };
    return i;
}

// The refused text typed into the cell, then the attempt: what it must and must not do.
void IntentarConRechazo(const CeldaRechazada& c, const Intento& intento, Dlg::Guion& guion)
{
    SCOPED_TRACE(c.nombre.toStdString() + ", " + intento.nombre);
    Grilla& g = *c.grilla;
    const XArrayDB& a = *g.Array();
    if (const int p = PaginaDe(c); p >= 0 && c.paginas->currentIndex() != p) {
        c.paginas->setCurrentIndex(p);
        Tecleo::Quietud();
    }
    // The cell made current first: the window may compute as the cursor reaches it.
    Situar(g, c.fila, c.col);
    Tecleo::Quietud();
    if (!intento.hay(c)) return;
    const Estado antes = EstadoDe(g, a, c.fila, c.col);
    const QString archivo = c.archivo();
    const QStringList controles = Controles(c);
    ASSERT_FALSE(antes.mostrado.isEmpty()) << "a stored value";
    Teclear(c.tecleado);
    ASSERT_TRUE(g.Editando());
    ASSERT_EQ(g.Text(), c.tecleado);
    guion.Olvidar();
    // A menu the attempt opens runs a loop of its own: noted and closed.
    QStringList menus;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&menus] {
        if (QWidget* m = QApplication::activePopupWidget()) {
            menus << QString::fromLatin1(m->metaObject()->className());
            m->close();
        }
    });
    vigia.start(5);
    intento.hacer(c);
    Tecleo::Quietud();
    vigia.stop();
    EXPECT_TRUE(menus.isEmpty()) << menus.join(QLatin1Char(',')).toStdString();
    if (intento.efecto == Efecto::EmpiezaDeNuevo) {
        EXPECT_TRUE(c.ventana->isVisible());
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(g.Editando());
        EXPECT_EQ(c.archivo(), archivo);
        // Nor does the cell's check come back as the user goes on.
        guion.Olvidar();
        Tecla(Qt::Key_Tab);
        Tecleo::Quietud();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        return;
    }
    if (intento.efecto == Efecto::Cierra) {
        EXPECT_FALSE(c.ventana->isVisible());
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    } else {
        const QString aviso = c.aviso.isEmpty() ? Grilla::AvisoNoCifra(c.tecleado, g.Columna(c.col).Caption) : c.aviso;
        EXPECT_EQ(guion.Mensajes(), QStringList{aviso});
        EXPECT_TRUE(c.ventana->isVisible());
        EXPECT_EQ(Controles(c), controles);
        ASSERT_TRUE(g.Editando());
        EXPECT_EQ(g.Bookmark(), c.fila);
        EXPECT_EQ(g.Col(), c.col);
        EXPECT_EQ(g.Text(), c.queda.value_or(c.tecleado));
        // The next key types in the cell.
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco && g.isAncestorOf(foco)) << (foco ? foco->objectName().toStdString() : "none");
        const Estado mientras = EstadoDe(g, a, c.fila, c.col);
        if (!c.copiaElTecleo) EXPECT_EQ(mientras.valor, antes.valor) << mientras.valor.toString().toStdString();
        EXPECT_EQ(mientras.pies, antes.pies);
        Tecla(Qt::Key_Escape);
        EXPECT_FALSE(g.Editando());
    }
    const Estado despues = EstadoDe(g, a, c.fila, c.col);
    EXPECT_EQ(despues.mostrado, antes.mostrado);
    EXPECT_EQ(despues.valor, antes.valor) << despues.valor.toString().toStdString();
    EXPECT_EQ(despues.pies, antes.pies);
    EXPECT_EQ(c.archivo(), archivo);
}

QString Volcar(const std::vector<QVariantList>& filas)
{
    QStringList l;
    for (const QVariantList& f : filas) {
        QStringList c;
        for (const QVariant& v : f) c << v.toString();
        l << c.join(QLatin1Char('|'));
    }
    return l.join(QLatin1Char('\n'));
}

using AbrirConCeldas = std::function<bool(const std::function<void(const std::vector<CeldaRechazada>&)>&)>;

// Every attempt that leaves the window open on every cell, in one opening;
// each that closes it or starts it over on each cell, in an opening of its own.
void IntentarEnCeldas(const AbrirConCeldas& abrir, Dlg::Guion& guion)
{
    size_t celdas = 0;
    ASSERT_TRUE(abrir([&](const std::vector<CeldaRechazada>& cs) {
        celdas = cs.size();
        for (const CeldaRechazada& c : cs)
            for (const Intento& i : Intentos())
                if (i.efecto == Efecto::Avisa) IntentarConRechazo(c, i, guion);
    }));
    ASSERT_GT(celdas, 0u);
    for (const Intento& i : Intentos())
        for (size_t k = 0; i.efecto != Efecto::Avisa && k < celdas; ++k)
            ASSERT_TRUE(abrir([&](const std::vector<CeldaRechazada>& cs) { IntentarConRechazo(cs.at(k), i, guion); }));
}

TEST_F(EdicionGrillas, ARefusedTextSaysWhyOnceStopsEveryClickAndNeverHoldsTheWindowShut)
{
    Dlg::Guion guion;
    CajasReales(guion);

    // The annual return: a stored activity and January, each amount 300,00.
    {
        using namespace CP02;
        const qlonglong cmd = NuevoContribuyente(D());
        const qlonglong cp01 = NuevaInscripcion(D(), cmd, QDate(2004, 1, 10));
        const qlonglong cp02 = NuevaDeclaracion(D(), cp01, 2002, QStringLiteral("Original"));
        C().Ejecutar(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_Exento, "
                                    "CPIA_BaseImponible, CPIA_Alicuota, CPIA_NumEmp) VALUES (%1, '11', "
                                    "'Com1:KIOSCO', 0, 300, 3, 1)")
                         .arg(cp02));
        C().Ejecutar(QStringLiteral("INSERT INTO Cp02_AnticMin (CP02_ID, CPAM_Mes, CPAM_BaseImponible, "
                                    "CPAM_AnticipDeter, CPAM_ZirodozoMin, CPAM_TotalComp, CPAM_Retenciones, "
                                    "CPAM_Saldo, CPAM_Depos) VALUES (%1, '%2', 300, 300, 300, 300, 300, 0, 300)")
                         .arg(cp02)
                         .arg(NombreMes(0)));
        PrincipalCP02 principal;
        principal.Cmd_ID->setText(QString::number(cmd));
        principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
        const auto archivo = [this] {
            QString t;
            for (const char* tabla : {"CP02", "Cp02_ImpAnual", "Cp02_AnticMin"})
                t += Volcar(C().Filas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabla))));
            return t;
        };
        IntentarEnCeldas(
            [&](const auto& probar) {
                return ConVentanaCP02(principal, [&](Frm_CP02& f) {
                    QApplication::setActiveWindow(&f);
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                    std::vector<CeldaRechazada> cs;
                    for (int col : {ColBase, ColAlicuota})
                        cs.push_back({TituloColumna(1, col), &f, f.TDBGrid1, 0, col, f.Cmd_Guardar, f.Cmd_Aceptar,
                                      f.vsIndexTab1, archivo});
                    for (int col : {ColBaseMes, ColAnticipo, ColMinimo, ColRetenciones, ColDepositos})
                        cs.push_back({TituloColumna(2, col), &f, f.TDBGrid2, 0, col, f.Cmd_Guardar, f.Cmd_Aceptar,
                                      f.vsIndexTab1, archivo});
                    for (CeldaRechazada& c : cs) c.nuevo = f.Cmd_Alta;
                    probar(cs);
                });
            },
            guion);
        // Given back by Escape, the figure is what "Guardar" stores.
        ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
            QApplication::setActiveWindow(&f);
            f.vsIndexTab1->setCurrentIndex(f.vsIndexTab1->indexOf(f.TDBGrid2->parentWidget()));
            Tecleo::Quietud();
            Escribir(*f.TDBGrid2, 0, ColDepositos, QStringLiteral("1.2"));
            Tecla(Qt::Key_Return);
            Tecleo::Quietud();
            Tecla(Qt::Key_Escape);
            guion.Olvidar();
            Tecleo::Clic(f.Cmd_Guardar);
            Tecleo::Quietud();
        }));
        EXPECT_EQ(C().Valor(QStringLiteral("SELECT CPAM_Depos FROM Cp02_AnticMin WHERE CPAM_Mes = '%1'")
                                .arg(NombreMes(0)))
                      .toDouble(),
                  300);
    }

    // The monthly return: a stored line whose base is 1.000,00.
    {
        const qlonglong cmd = Mensual::Contribuyente(D());
        const qlonglong cp01 = Mensual::Inscripcion(D(), cmd, QDate(2002, 1, 10));
        const qlonglong sid = Mensual::Retorno(D(), cp01, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
        Mensual::LineaRetorno(D(), sid, QStringLiteral("990001"), QStringLiteral("Com1:A"), 1000, 3);
        const auto archivo = [this] {
            return Volcar(C().Filas(QStringLiteral("SELECT * FROM Form_Sid3"))) +
                Volcar(C().Filas(QStringLiteral("SELECT * FROM Form_Sid3_Act")));
        };
        IntentarEnCeldas(
            [&](const auto& probar) {
                auto f = Mensual::Ventana(cmd, cp01);
                f->show();
                QApplication::setActiveWindow(f.get());
                if (!QTest::qWaitForWindowActive(f.get())) return false;
                Tecleo::Quietud();
                if (f->Sid_ID->text().toLongLong() != sid) return false;
                CeldaRechazada c{QStringLiteral("Base Imp."), f.get(), f->TDBGrid1, 0, CalculoSid3::ColBaseImp,
                                 f->Cmd_Guardar, f->Salir, f->vsIndexTab1, archivo};
                c.nuevo = f->Cmb_NuevoPer;
                probar(std::vector<CeldaRechazada>{c});
                return true;
            },
            guion);
    }

    // The credit-note list: a stored note of 10,00.
    {
        const auto archivo = [this] { return Volcar(C().Filas(QStringLiteral("SELECT * FROM Form_AgentCredito"))); };
        const Agente agente = AgenteConPercepcion();
        bool primera = true;
        IntentarEnCeldas(
            [&](const auto& probar) {
                auto f = AbrirCreditos(agente);
                if (!QTest::qWaitForWindowActive(f.get())) return false;
                if (std::exchange(primera, false)) {
                    f->TDB_Per->SetBookmark(0);
                    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
                        auto* d = static_cast<Frm_AgenCredAdd*>(w);
                        d->Numero(0)->setText(QStringLiteral("10"));
                        d->Command2_Click();
                    });
                    f->Elegir(true);
                    f->Cmd_Guardar_Click();
                }
                f->Cmb_Buscar_Click();
                if (f->Creditos().size() != 1u) return false;
                QApplication::setActiveWindow(f.get());
                Tecleo::Quietud();
                // Its date, the program's words for a date cell's refusal.
                probar(
                    std::vector<CeldaRechazada>{{QStringLiteral("Importe"), f.get(), f->TDB_Credito, 0, 2,
                                                 f->Cmd_Guardar, f->Cmd_Aceptar, nullptr, archivo},
                                                {QStringLiteral("Fecha"), f.get(), f->TDB_Credito, 0, 3, f->Cmd_Guardar,
                                                 f->Cmd_Aceptar, nullptr, archivo, QStringLiteral("32/13/2023"),
                                                 QStringLiteral("El formato para la fecha es: 10/03/2005")}});
                return true;
            },
            guion);
    }

    // The registration's first business: a start date that is no date is
    // emptied and kept in editing, saying so once. Enter
    // there empties it and goes down, and its "Salir" asks first: the other
    // attempts only.
    {
        auto f = AbrirReinscripcion();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        Grilla* g = f->GrillaNumero(1);
        for (int r = 0; r < 3; ++r) {
            f->ArrayComercio1.SetValue(r, 0, QStringLiteral("35301%1").arg(r));
            f->ArrayComercio1.SetValue(r, 1, QStringLiteral("ACTIVIDAD %1").arg(r));
        }
        f->ArrayComercio1.SetValue(1, 5, QStringLiteral("01/02/2003"));
        g->ReBind();
        QTabWidget* paginas = MostrarPagina(g, f.get());
        Tecleo::Quietud();
        ASSERT_TRUE(g->isVisible());
        const auto archivo = [this] {
            QString t;
            for (const char* tabla : {"Form_Cp01", "Form_Cp01_Act", "Form_Cp01_Comercios"})
                t += Volcar(C().Filas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(tabla))));
            return t;
        };
        CeldaRechazada c{QStringLiteral("Fecha Inicio"),
                         f.get(),
                         g,
                         1,
                         5,
                         f->Guardar,
                         f->Cmd_Aceptar,
                         paginas,
                         archivo,
                         QStringLiteral("3112"),
                         QStringLiteral("El formato para la fecha es: 10/03/2005")};
        c.queda = QString();
        c.copiaElTecleo = true;
        for (const Intento& i : Intentos())
            if (i.efecto == Efecto::Avisa && QLatin1String(i.nombre) != QLatin1String("Enter"))
                IntentarConRechazo(c, i, guion);
    }
}

} // namespace
