// The keys and focus every window shares, tried on the program's windows:
// Enter on a focused button presses that button and no other, in every
// window; Tab and Shift+Tab leave every grid; and in every window with a
// control that causes no validation (a "Salir"), a box refused, the focus on
// that control without its action (answered No, or the press taken back),
// then the window's save: the box's message, the focus back in the box and
// nothing stored.
#include "agents/Control_ARP.h"
#include "agents/Control_ARPDatos.h"
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenBuscar.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenImportar.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/Frm_Claves.h"
#include "annual/Frm_CP02.h"
#include "maintenance/Frm_Backup.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Ventana.h"
#include "registration/Frm_CP01.h"
#include "registration/Frm_CP01Menu.h"
#include "registration/ModifAct.h"
#include "shell/Frm_Indices.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Principal.h"
#include "shell/Inicia.h"
#include "shell/Modulos.h"
#include "helper_ventanas.h"
#include "support/BaseTemporal.h"
#include "support/TabEnGrilla.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace {

using Fabrica = std::function<std::unique_ptr<QWidget>()>;

class TeclasVentanas : public ConPerezJuan {
protected:
    void SetUp() override
    {
        ConPerezJuan::SetUp();
        // An agent too, so that the agents' windows open on it (a number its
        // check takes: "Autorizaciones" opens in it, and keeps a wrong one).
        base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '1234/1' WHERE CMD_ID = %1").arg(cmd),
                   QStringLiteral("OK"));
        principal = Frm_Principal::Instancia();
        principal->CargarGrilla();
        principal->PonerCmdID(QString::number(cmd));
        Inicia::Descargar();
    }
    std::vector<std::pair<const char*, Fabrica>> ventanas()
    {
        const QString id = QString::number(cp01);
        const QString nombre = QStringLiteral("  PEREZ JUAN");
        return {
            {"Frm_CP01",
             [=, this] {
                 return std::make_unique<Frm_CP01>(
                     EntradaCP01{cmd, nombre, QString(), 1, QStringLiteral("1 - Inscripción")});
             }},
            {"Frm_CP02", [=, this] { return std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, id}); }},
            {"Frm_ARP", [=, this] { return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id}); }},
            {"Frm_Registraciones",
             [=, this] {
                 static QLineEdit monto;
                 static QLabel cantidad;
                 return std::make_unique<Frm_Registraciones>(
                     EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                      QStringLiteral("10"), QStringLiteral("2004")});
             }},
            {"Frm_AgenRet",
             [=, this] {
                 return std::make_unique<Frm_AgenRet>(
                     EntradaAgenRet{cmd, nombre, QStringLiteral("1234/5"), id});
             }},
            {"Frm_AgenPer",
             [=, this] {
                 return std::make_unique<Frm_AgenPer>(
                     EntradaAgenPer{cmd, nombre, QStringLiteral("1234/5"), id});
             }},
            {"Frm_AgenCred",
             [=, this] {
                 return std::make_unique<Frm_AgenCred>(EntradaAgenCred{
                     cmd, nombre, QStringLiteral("1234/5"), QStringLiteral("1234/5"), id});
             }},
            {"Frm_Claves", [=, this] { return std::make_unique<Frm_Claves>(EntradaClaves{cmd, nombre, id}); }},
            {"Frm_PFP", [=, this] { return std::make_unique<Frm_PFP>(principal); }},
            {"Frm_IB09", [=, this] { return std::make_unique<Frm_IB09>(principal); }},
            {"Frm_IB08", [=, this] { return std::make_unique<Frm_IB08>(principal); }},
            {"Frm_Backup", [=, this] { return std::make_unique<Frm_Backup>(); }},
        };
    }
    // Every window that may hold a grid: those above (the maintenance window,
    // which has none, closes the database: left out) and the lists opened
    // from them.
    std::vector<std::pair<const char*, Fabrica>> conGrillas()
    {
        std::vector<std::pair<const char*, Fabrica>> todas;
        for (auto& v : ventanas())
            if (QLatin1String(v.first) != QLatin1String("Frm_Backup")) todas.push_back(v);
        const QString id = QString::number(cp01);
        todas.push_back({"Frm_CP01Menu",
                         [=, this] { return std::make_unique<Frm_CP01Menu>(cmd, QStringLiteral("  PEREZ JUAN")); }});
        todas.push_back({"ModifAct", [] { return std::make_unique<ModifAct>(); }});
        todas.push_back({"Frm_AgenBuscar", [] {
                             auto w = std::make_unique<Frm_AgenBuscar>();
                             w->BaseDatos = QStringLiteral("Form_AgentRetencion");
                             return w;
                         }});
        todas.push_back({"Control_ARP", [=, this] {
                             ControlARP::EntradaControlARP e;
                             e.operacion = QStringLiteral("Retención");
                             e.desdeTexto = e.hastaTexto = QStringLiteral("10/2004");
                             e.desde = QDate(2004, 10, 1);
                             e.hasta = QDate(2004, 10, 31);
                             e.cmdId = cmd;
                             return std::make_unique<Control_ARP>(e, QString());
                         }});
        todas.push_back({"Frm_AgenImportar", [=, this] {
                             auto w = std::make_unique<Frm_AgenImportar>();
                             w->MiTabla = QStringLiteral("Form_AgentRetencion");
                             w->MiAg_ID = QStringLiteral("AgRet_ID");
                             w->CP01_ID->setText(id);
                             return w;
                         }});
        todas.push_back({"Frm_Indices", [] { return std::make_unique<Frm_Indices>(); }});
        return todas;
    }
    static bool mostrar(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w) && w->isVisible();
    }
    // The pages of tab controls that hold `w` are shown.
    static void paginaDe(QWidget* w)
    {
        for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
            auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget());
            if (auto* tabs = pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr) {
                // A page the window shows once its data is in (CP02's, once a period is).
                tabs->setTabVisible(tabs->indexOf(p), true);
                tabs->setCurrentWidget(p);
            }
        }
        QApplication::processEvents();
    }
    QByteArray huella() const
    {
        QFile f(base->Archivo());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    Frm_Principal* principal = nullptr;
};

// Tab (the focus as Tab gives it) to each button of each window, Enter: that
// button's action (its click) and no other; the window stays. (The monthly
// return, which needs its own data to stay open, is tried in tests/monthly.)
TEST_F(TeclasVentanas, EnterPressesTheFocusedButtonInEveryWindow)
{
    Dlg::Guion guion;
    for (int i = 0; i < 400; ++i) guion.Boton(Dlg::vbNo);
    auto probar = [&](QWidget* w, const QString& nombreVentana) {
        SCOPED_TRACE(nombreVentana.toStdString());
        ASSERT_TRUE(mostrar(w));
        QStringList pulsados;
        std::vector<QPushButton*> botones;
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (b->window() != w || !b->isVisible() || !b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus)) continue;
            // The button's own action is left out: its click is what Enter must give.
            QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::disconnect(b, &QAbstractButton::pressed, nullptr, nullptr);
            QObject::disconnect(b, &QAbstractButton::released, nullptr, nullptr);
            QObject::connect(b, &QAbstractButton::clicked, b, [&pulsados, b] { pulsados << b->objectName(); });
            botones.push_back(b);
        }
        EXPECT_FALSE(botones.empty());
        for (QPushButton* b : botones) {
            SCOPED_TRACE(b->objectName().toStdString());
            b->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), b)
                << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none")
                << " " << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName().toStdString() : "");
            pulsados.clear();
            QTest::keyClick(b, Qt::Key_Return);
            EXPECT_EQ(pulsados, QStringList{b->objectName()});
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(b->isDefault());
        }
        w->hide();
    };
    probar(principal, QStringLiteral("Frm_Principal"));
    for (const auto& [nombre, fabrica] : ventanas()) {
        std::unique_ptr<QWidget> w = fabrica();
        probar(w.get(), QString::fromLatin1(nombre));
    }
}

// A box refused, the focus on a control that causes no validation without
// its action (CP01's "Salir" answered No, elsewhere a press on "Salir" taken
// back before the release), then the window's save by click and by its key:
// the box's message, the focus back in the box, nothing stored. (The
// instalment window's boxes take the focus only once a plan is chosen; it
// goes the same way through the base window.)
TEST_F(TeclasVentanas, ARefusedBoxLeftForSalirIsCheckedAtTheSave)
{
    Dlg::Guion guion;
    for (int i = 0; i < 400; ++i) guion.Boton(Dlg::vbNo);
    struct Caso {
        const char* ventana;
        QString caja; // the box, by name
        const char* texto; // typed into it
        const char* mensaje; // the beginning of the box's message (none: the box refuses silently)
        QString salir;
        QString guardar;
        Qt::Key tecla; // the save's access key
    };
    const std::vector<Caso> casos = {
        {"Frm_CP01", "DiaMes_0", "31129", "", "Cmd_Aceptar", "Guardar", Qt::Key_G},
        {"Frm_CP01", "Fecha_7", "3102", "", "Cmd_Aceptar", "Guardar", Qt::Key_G},
        {"Frm_CP02", "Fecha_10", "3102", "", "Cmd_Aceptar", "Cmd_Guardar", Qt::Key_G},
        {"Frm_IB08", "DiaMes_0", "99", "El formato de ingreso es mes/año", "Cmd_Aceptar", "Cmd_Imprimir", Qt::Key_I},
        {"Frm_Claves", "IngBrut_0", "12", nullptr, "Cmd_Aceptar", "Command1", Qt::Key_G},
    };
    std::map<std::string, Fabrica> fabricas;
    for (auto& [n, f] : ventanas()) fabricas[n] = f;
    for (const Caso& c : casos) {
        for (bool porTecla : {false, true}) {
            SCOPED_TRACE(std::string(c.ventana) + " " + c.caja.toStdString() + (porTecla ? " key" : " click"));
            std::unique_ptr<QWidget> w = fabricas.at(c.ventana)();
            ASSERT_TRUE(mostrar(w.get()));
            auto* caja = w->findChild<QLineEdit*>(c.caja);
            auto* salir = w->findChild<QPushButton*>(c.salir);
            auto* guardar = w->findChild<QPushButton*>(c.guardar);
            ASSERT_TRUE(caja && salir && guardar);
            // The annual return's pages show once its period is in.
            if (QString::fromLatin1(c.ventana) == QLatin1String("Frm_CP02"))
                w->findChild<QLineEdit*>(QStringLiteral("Entero_0"))->setText(QStringLiteral("2003"));
            paginaDe(caja);
            ASSERT_TRUE(caja->isVisible() && caja->isEnabled());
            caja->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            caja->selectAll();
            QTest::keyClicks(caja, QString::fromLatin1(c.texto));
            const QString tecleado = caja->text();
            const QByteArray antes = huella();
            guion.Olvidar();
            if (QString::fromLatin1(c.ventana) == QLatin1String("Frm_CP01")) {
                // "Está seguro que desea salir...", No.
                QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::AltModifier);
                Tecleo::ClicDeTecla();
                Tecleo::Quietud();
                ASSERT_EQ(guion.Mensajes().size(), 1);
                guion.Olvidar();
            } else {
                // Pressed, then the mouse taken off the button before the release.
                const QPoint p = salir->mapTo(w.get(), salir->rect().center());
                QTest::mousePress(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
                QTest::mouseMove(w->windowHandle(), QPoint(2, 2));
                QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
                QApplication::processEvents();
            }
            ASSERT_TRUE(w->isVisible());
            ASSERT_EQ(QApplication::focusWidget(), salir);
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
            if (porTecla) {
                QTest::keyClick(w->windowHandle(), c.tecla, Qt::AltModifier);
                Tecleo::ClicDeTecla();
                Tecleo::Quietud();
            } else {
                QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  guardar->mapTo(w.get(), guardar->rect().center()));
                QApplication::processEvents();
            }
            if (c.mensaje) {
                ASSERT_FALSE(guion.Mensajes().isEmpty());
                EXPECT_TRUE(guion.Mensajes().front().startsWith(QString::fromUtf8(c.mensaje)))
                    << guion.Mensajes().join(" | ").toStdString();
            }
            EXPECT_EQ(QApplication::focusWidget(), caja)
                << tecleado.toStdString() << " " << " "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
            EXPECT_EQ(huella(), antes);
            w->hide();
        }
    }
}

// Every grid of every window, as a keyboard user leaves it: Tab past its last
// cell goes on to the window's next control and Shift+Tab before its first
// cell to the previous one, the controls those keys reach from any control
// there; a list (nothing typed in it) is left by either key at once. In a
// grid that takes typing Tab and Shift+Tab move between its cells as before,
// and Tab from the last cell being typed ends the edit and goes on.
TEST_F(TeclasVentanas, TabLeavesEveryGridForTheNextOrPreviousControl)
{
    Dlg::Guion guion;
    for (int i = 0; i < 400; ++i) guion.Boton(Dlg::vbNo);
    const std::vector<std::pair<const char*, Fabrica>> todas = conGrillas();
    // Every grid, by window: none is passed over unseen.
    const std::map<std::string, std::set<QString>> esperadas = {
        {"Frm_Principal", {"TDBGrid1"}},
        {"Frm_CP01", {"TDBGrid1", "TDBGrid2", "TDBGrid3", "TDBGrid4"}},
        {"Frm_CP02", {"TDBGrid1", "TDBGrid2"}},
        {"Frm_Registraciones", {"TDBGrid1", "TDBGridMuestra"}},
        {"Frm_AgenCred", {"TDB_Per", "TDB_Ret", "TDBGrid1", "TDB_Credito"}},
        {"Frm_PFP", {"TDBGrid1"}},
        {"Frm_CP01Menu", {"TDBGrid1"}},
        {"ModifAct", {"TDBGrid1", "TDBGrid2"}},
        {"Frm_AgenBuscar", {"TDBGrid1"}},
        {"Control_ARP", {"TDBGrid1"}},
        {"Frm_AgenImportar", {"TDBGridMuestra"}},
        {"Frm_Indices", {"TDBGrid1"}},
    };
    auto probar = [&](QWidget* w, const std::string& nombreVentana) {
        SCOPED_TRACE(nombreVentana);
        ASSERT_TRUE(mostrar(w));
        std::set<QString> vistas;
        for (QTableView* g : w->findChildren<QTableView*>()) {
            if (g->window() != w) continue;
            vistas.insert(g->objectName());
            // Its page shown, and a panel the window shows only at work (the
            // import's preview, the credit notes' print view) shown as then;
            // a list a panel covers (the plans' while one is entered) as when
            // the panel is gone.
            paginaDe(g);
            for (QWidget* p = g; p && p != w; p = p->parentWidget()) {
                p->setVisible(true);
                p->setEnabled(true);
            }
            QApplication::processEvents();
            ASSERT_TRUE(g->isVisible()) << g->objectName().toStdString();
            RevisarTabDeGrilla(g);
        }
        const auto e = esperadas.find(nombreVentana);
        EXPECT_EQ(vistas, e == esperadas.end() ? std::set<QString>{} : e->second);
        w->hide();
    };
    probar(principal, "Frm_Principal");
    // The file the import previews.
    const QString archivo = base->Carpeta() + QStringLiteral("/retenciones.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("01/10/2004\tPEREZ JUAN\t20-12345678/6\t100,00\n");
    f.close();
    for (const auto& [nombre, fabrica] : todas) {
        Dlg::Guion propio;
        propio.Archivo(archivo);
        for (int i = 0; i < 400; ++i) propio.Boton(Dlg::vbNo);
        std::unique_ptr<QWidget> w = fabrica();
        probar(w.get(), nombre);
    }
}

// Every window with a grid goes whatever its grid holds: a cell being typed,
// a cell refused (an amount that is no figure, its message answered, the
// editor still open) or, in a list, a row chosen; destroyed while shown, or
// closed (hidden, as its exit leaves it) and then let go. Its arrays and
// recordsets go before the grids that show them: nothing is said, nothing
// stored, and under the sanitizer (scripts/test --sanitize) nothing freed is
// read.
TEST_F(TeclasVentanas, EveryWindowWithAGridGoesCleanlyWhateverItsCellHolds)
{
    Dlg::Guion guion;
    std::vector<std::pair<const char*, Fabrica>> todas = conGrillas();
    // The monthly return, on its stored return with one activity.
    base->Datos().Ejecutar(QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion, "
                                          "SidAct_Exento, SidAct_NumEmp, SidAct_BaseMinimo, SidAct_Alicuota, "
                                          "SidAct_BaseImp, SidAct_Zirodozo) VALUES (%1, '990001', 'Com1:KIOSCO', 0, "
                                          "1, 0, 3, 1000, 30)")
                               .arg(sid),
                           QStringLiteral("OK"));
    // A credit note stored, listed by the search: the list of notes takes typing.
    base->Datos().Ejecutar(QStringLiteral("INSERT INTO Form_AgentCredito (CP01_ID, AgCre_Impreso, AgCre_BaseImp, "
                                          "AgCre_Alicuota, AgCre_Importe, AgCre_Fecha, AgCre_Contribuyente, "
                                          "AgCre_NumFactura, AgCre_ImporteNC) VALUES (%1, 0, 100, 10, 10, "
                                          "#10/15/2004#, 'PEREZ JUAN', '0004321', 10)")
                               .arg(cp01),
                           QStringLiteral("OK"));
    todas.push_back({"Frm_SID3", [this] {
                         auto w = std::make_unique<Frm_SID3>(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
                         w->CP01_ID->setText(QString::number(cp01));
                         return w;
                     }});
    // The file the import previews, asked as it opens.
    const QString archivo = base->Carpeta() + QStringLiteral("/retenciones.txt");
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("01/10/2004\tPEREZ JUAN\t20-12345678/6\t100,00\n");
    f.close();
    const auto abrir = [&](const char* ventana, const Fabrica& fabrica) {
        if (QLatin1String(ventana) == QLatin1String("Frm_AgenImportar")) guion.Archivo(archivo);
        return fabrica();
    };
    // Where a window refuses a cell of its own (the registration's dates);
    // elsewhere an amount that is no figure is refused by the grid.
    const std::map<std::string, std::pair<int, QString>> rechazos = {{"Frm_CP01", {5, QStringLiteral("3112")}}};
    enum class Estado { Tecleada, Rechazada, Elegida };
    // The grid's first cell of a column that takes typing (an amount's, for
    // a refusal); -1 when it has none.
    const auto columna = [](Grilla* g, bool importe) {
        for (int c = 0; g->CeldasEditables() && c < g->Columnas(); ++c)
            if (g->Columna(c).Visible && !g->Columna(c).Locked && (!importe || g->Columna(c).Importe)) return c;
        return -1;
    };
    // Brings the grid `nombre` of `w` into view and to the state: false when
    // it cannot hold it.
    const auto llevar = [&](const std::string& ventana, QWidget* w, const QString& nombre, Estado e) -> bool {
        if (auto* cred = qobject_cast<Frm_AgenCred*>(w)) cred->Cmb_Buscar_Click();
        auto* t = w->findChild<QTableView*>(nombre);
        if (!t) return false;
        paginaDe(t);
        for (QWidget* p = t; p && p != w; p = p->parentWidget()) {
            p->setVisible(true);
            p->setEnabled(true);
        }
        Tecleo::Quietud();
        if (t->model()->rowCount() == 0 || t->model()->columnCount() == 0) return e == Estado::Elegida;
        t->setFocus();
        auto* g = qobject_cast<Grilla*>(t);
        if (e == Estado::Elegida) {
            t->setCurrentIndex(t->model()->index(0, 0));
            return true;
        }
        const auto propio = rechazos.find(ventana);
        const bool delGrid = e == Estado::Rechazada && propio == rechazos.end();
        const int c = !g ? -1 : e == Estado::Rechazada && !delGrid ? propio->second.first : columna(g, delGrid);
        if (c < 0 || (g->Columna(c).Locked || !g->CeldasEditables())) return false;
        g->SetBookmark(g->Array()->LowerBound(1));
        g->SetCol(c);
        g->edit(g->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_TRUE(editor && g->Editando());
        if (!editor) return false;
        if (e == Estado::Tecleada) {
            QTest::keyClicks(editor, QStringLiteral("1"));
        } else {
            const QString texto = delGrid ? QStringLiteral("1.2") : propio->second.second;
            editor->setText(texto);
            QTest::keyClick(editor, Qt::Key_Return);
            if (delGrid)
                EXPECT_TRUE(guion.Mensajes().contains(Grilla::AvisoNoCifra(texto, g->Columna(c).Caption)))
                    << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            else
                EXPECT_FALSE(guion.Mensajes().isEmpty());
        }
        EXPECT_TRUE(g->Editando());
        return true;
    };
    const std::pair<const char*, Estado> estados[] = {
        {"a cell being typed", Estado::Tecleada},
        {"a refused cell", Estado::Rechazada},
        {"a row chosen", Estado::Elegida},
    };
    std::set<std::string> probadas;
    for (const auto& [ventana, fabrica] : todas) {
        QStringList grillas;
        {
            std::unique_ptr<QWidget> w = abrir(ventana, fabrica);
            for (QTableView* t : w->findChildren<QTableView*>())
                if (t->window() == w.get()) grillas << t->objectName();
        }
        for (const QString& grilla : grillas)
            for (const auto& [estado, e] : estados)
                for (const bool cerrada : {false, true}) {
                    SCOPED_TRACE(std::string(ventana) + " " + grilla.toStdString() + ", " + estado +
                                 (cerrada ? ", closed" : ", destroyed while shown"));
                    std::unique_ptr<QWidget> w = abrir(ventana, fabrica);
                    ASSERT_TRUE(mostrar(w.get()));
                    Tecleo::Quietud();
                    guion.Olvidar();
                    if (!llevar(ventana, w.get(), grilla, e)) continue;
                    probadas.insert(std::string(ventana) + " " + estado);
                    const QByteArray antes = huella();
                    guion.Olvidar();
                    if (cerrada) w->hide();
                    w.reset();
                    QApplication::processEvents();
                    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
                    EXPECT_EQ(huella(), antes);
                }
    }
    // Every editable grid was typed into and refused, every list chosen from.
    for (const char* v : {"Frm_CP01", "Frm_CP02", "Frm_SID3", "Frm_AgenCred"})
        for (const char* e : {"a cell being typed", "a refused cell"})
            EXPECT_TRUE(probadas.count(std::string(v) + " " + e)) << v << ", " << e;
    for (const char* v : {"Frm_PFP", "Frm_CP01Menu", "ModifAct", "Frm_AgenBuscar", "Control_ARP", "Frm_AgenImportar",
                          "Frm_Registraciones", "Frm_Indices"})
        EXPECT_TRUE(probadas.count(std::string(v) + " a row chosen")) << v;
}

} // namespace
