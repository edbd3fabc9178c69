// Another program holding the data file: a save and a delete wait for it by
// one rule (the connection's time-out, 20 s in the program), go through once
// it is let go within that time and fail with the lock as their cause after
// it. Meanwhile the window in front says that it waits, under the hourglass,
// and nothing of the program runs but painting.
#include "platform/AccesoDatos.h"
#include "platform/EsperaDatos.h"
#include "platform/Transaccion.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Ventana.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/FallaProvocada.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kOk = QStringLiteral("OK");

qlonglong contar(BaseTemporal& b, const char* patron)
{
    return b.Crudo().Contar(QStringLiteral("Provincias"), QStringLiteral("Provincia LIKE '%1%'").arg(patron));
}

// A write as the windows make them; true when it went through, else *motivo says why.
struct Operacion {
    const char* nombre;
    std::function<bool(AccesoDatos&, QString*)> hacer;
    const char* patron; // the rows it adds or removes
    int cambio;
};

const std::vector<Operacion>& operaciones()
{
    static const std::vector<Operacion> o = {
        // A bound save looks its row up before it writes it.
        {"guardado de una fila",
         [](AccesoDatos& d, QString* motivo) {
             const GuardadoEnTransaccion g = GuardarEnTransaccion(d, [&]() -> qlonglong {
                 Recordset rs;
                 if (d.AbrirConsulta(QStringLiteral("SELECT count(*) FROM Provincias"), rs) != 1) return 0;
                 if (d.Ejecutar(QStringLiteral("INSERT INTO Provincias (Provincia) VALUES ('GUARDADA')"), kOk) != kOk)
                     return 0;
                 return d.UltimaClave();
             });
             *motivo = g.motivo;
             return g.clave > 0;
         },
         "GUARDADA", 1},
        {"varias filas",
         [](AccesoDatos& d, QString* motivo) {
             return EjecutarEnTransaccion(d,
                                          {QStringLiteral("INSERT INTO Provincias (Provincia) VALUES ('VARIAS 1')"),
                                           QStringLiteral("INSERT INTO Provincias (Provincia) VALUES ('VARIAS 2')")},
                                          motivo);
         },
         "VARIAS", 2},
        {"borrado",
         [](AccesoDatos& d, QString* motivo) {
             const QString r = d.Ejecutar(QStringLiteral("DELETE FROM Provincias WHERE Provincia = (SELECT "
                                                         "min(Provincia) FROM Provincias WHERE Provincia LIKE 'BORRAR%')"),
                                          kOk);
             *motivo = d.UltimoError();
             return r == kOk;
         },
         "BORRAR", -1},
    };
    return o;
}

class EsperaArchivo : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(
                base->Crudo().Ejecutar(QStringLiteral("INSERT INTO Provincias (Provincia) VALUES ('BORRAR %1')").arg(i)));
    }
    sqlite3* db() { return base->Datos().Manejador(); }
};

} // namespace

// Held past the wait (the program's 20 s, here 1 s): every write fails after
// the whole wait, with the lock as its cause, and stores nothing. Let go during
// the wait: it goes through. A save waits as long as a delete: neither fails at once.
TEST_F(EsperaArchivo, SavesAndDeletesWaitByOneRule)
{
    for (const Operacion& op : operaciones()) {
        SCOPED_TRACE(op.nombre);
        const qlonglong antes = contar(*base, op.patron);
        {
            EsperaDatos::FijarPlazo(db(), 1000);
            BloqueoExterno otro(base->Archivo());
            ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
            QString motivo;
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_FALSE(op.hacer(base->Datos(), &motivo));
            EXPECT_GE(reloj.elapsed(), 950);
            EXPECT_LT(reloj.elapsed(), 5000);
            EXPECT_TRUE(motivo.endsWith(MotivoFalla::kBloqueo)) << motivo.toStdString();
        }
        EXPECT_EQ(contar(*base, op.patron), antes);
        {
            BloqueoPasajero otro(*base, 500, 6000);
            ASSERT_TRUE(otro.Valida()) << otro.Error();
            QString motivo;
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_TRUE(op.hacer(base->Datos(), &motivo)) << motivo.toStdString();
            EXPECT_GE(reloj.elapsed(), 450);
        }
        EXPECT_EQ(contar(*base, op.patron), antes + op.cambio);
        EXPECT_FALSE(EsperaDatos::Esperando());
    }
}

// The program opens its file with 20 seconds: a file held for 5 s is waited for.
TEST_F(EsperaArchivo, TheProgramWaitsTwentySecondsForTheFile)
{
    EXPECT_EQ(EsperaDatos::Plazo(db()), 20000);
    const Operacion& guardado = operaciones().front();
    BloqueoExterno otro(base->Archivo());
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    otro.SoltarEn(5000);
    QString motivo;
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_TRUE(guardado.hacer(base->Datos(), &motivo)) << motivo.toStdString();
    EXPECT_GE(reloj.elapsed(), 4900);
    EXPECT_EQ(contar(*base, guardado.patron), 1);
}

// One wait per action, also where the action tells its failure in a box and
// goes on: the box's own event loop, and the key that answers it, are part of
// the action, and its statements after the box fail at once. A key of the
// user's anywhere else, or the program back in the loop the action came
// from, begins another action, which waits again.
TEST_F(EsperaArchivo, TheBoxThatTellsTheFailureDoesNotEndTheActionsWait)
{
    EsperaDatos::FijarPlazo(db(), 500);
    BloqueoExterno otro(base->Archivo(), true);
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    auto leer = [&] {
        Recordset rs;
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_NE(base->Datos().AbrirConsulta(QStringLiteral("SELECT count(*) FROM Provincias"), rs), 1);
        return reloj.elapsed();
    };
    QLineEdit otraCaja;
    otraCaja.show();

    EXPECT_GE(leer(), 450);
    QMessageBox caja(QMessageBox::NoIcon, QString(), QStringLiteral("Error al acceder a la base de datos..."),
                     QMessageBox::Ok);
    QTimer::singleShot(300, &caja, [&] { QTest::keyClick(&caja, Qt::Key_Return); });
    caja.exec();
    EXPECT_LT(leer(), 300) << "the action waited again after its box";

    QTest::keyClick(&otraCaja, Qt::Key_A);
    EXPECT_GE(leer(), 450) << "a key elsewhere is another action";

    QTest::qWait(200); // back in the loop the action came from
    EXPECT_GE(leer(), 450) << "the next action after the loop";
}

namespace {

// What the window's status control showed each time the window was painted
// during a wait (a filled label keeps its picture and is not painted again).
class Vistas : public QObject {
public:
    Vistas(QWidget* ventana, QWidget* control) : control_(control) { ventana->installEventFilter(this); }
    QStringList textos;
    bool reloj = true; // the hourglass at every paint
    bool visible = true;

protected:
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() == QEvent::Paint && EsperaDatos::Esperando()) {
            textos << control_->property("text").toString();
            const QCursor* c = QGuiApplication::overrideCursor();
            reloj = reloj && c && c->shape() == Qt::WaitCursor;
            visible = visible && control_->isVisible();
        }
        return false;
    }

private:
    QWidget* control_;
};

} // namespace

// A wait that lasts is shown where the window shows its notices: the main
// window in its status control, the others in their notice strip (over what
// it showed, which comes back afterwards). No timer, queued call or other
// handler of the program runs meanwhile: only painting.
TEST_F(EsperaArchivo, AWaitIsShownAndNothingButPaintingRuns)
{
    struct Caso {
        const char* nombre;
        const char* control; // the window's own status control, if any
        std::function<void(Ventana&)> antes; // what it shows before
        QString despues;
        bool visibleDespues;
    };
    const Caso casos[] = {
        {"ventana con franja", nullptr,
         [](Ventana& v) { v.MostrarMensaje(QStringLiteral("Actualizando..."), 0); }, QStringLiteral("Actualizando..."),
         true},
        {"franja oculta", nullptr, [](Ventana&) {}, QString(), false},
        {"ventana principal", "MiMsg",
         [](Ventana& v) { v.ControlEstado()->setProperty("text", QStringLiteral(" Medio ")); },
         QStringLiteral(" Medio "), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventana v;
        v.resize(500, 300);
        if (c.control) (new QLabel(&v))->setObjectName(QString::fromLatin1(c.control));
        v.show();
        QApplication::processEvents();
        c.antes(v);
        QWidget* control = c.control ? v.ControlEstado() : v.Mensaje();
        Vistas vistas(&v, control);
        bool encolada = false, temporizada = false;
        QTimer::singleShot(0, &v, [&] { encolada = true; });
        QTimer t;
        t.setInterval(1);
        QObject::connect(&t, &QTimer::timeout, [&] { temporizada = true; });
        t.start();

        EsperaDatos::FijarPlazo(db(), 900);
        {
            BloqueoExterno otro(base->Archivo());
            ASSERT_TRUE(otro.Tomado());
            QString motivo;
            EXPECT_FALSE(operaciones().back().hacer(base->Datos(), &motivo));
        }
        ASSERT_FALSE(vistas.textos.isEmpty()) << "the window was not painted during the wait";
        EXPECT_EQ(vistas.textos.first(), EsperaDatos::Aviso());
        EXPECT_EQ(vistas.textos.filter(EsperaDatos::Aviso()).size(), vistas.textos.size());
        EXPECT_GE(vistas.textos.size(), 2) << "painted once only";
        EXPECT_TRUE(vistas.reloj);
        EXPECT_TRUE(vistas.visible);
        EXPECT_FALSE(encolada);
        EXPECT_FALSE(temporizada);
        // Afterwards: the former notice, the ordinary pointer.
        EXPECT_EQ(control->property("text").toString(), c.despues);
        EXPECT_EQ(control->isVisible(), c.visibleDespues);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(encolada);
    }
}

namespace {

// The main window over a register of one taxpayer, its list read and the
// taxpayer current.
class EsperaLista : public EsperaArchivo {
protected:
    void SetUp() override
    {
        EsperaArchivo::SetUp();
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')")));
        Modulos::Olvidar();
        Modulos::Registrar("Frm_Backup", [](QWidget*) {});
        p = Frm_Principal::Instancia();
        p->show();
        p->Form_Activate();
        QApplication::processEvents();
        ASSERT_EQ(filas(), 1);
        ASSERT_FALSE(p->Cmd_ID->text().isEmpty());
    }
    void TearDown() override
    {
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Modulos::Olvidar();
        EsperaArchivo::TearDown();
    }
    int filas() const { return p->TDBGrid1->model() ? p->TDBGrid1->model()->rowCount() : 0; }

    Frm_Principal* p = nullptr;
};

} // namespace

// "Buscar" while another program holds the whole file: one wait of the
// program's 20 s for the whole click, then the failure with its cause; the
// list keeps its rows and the taxpayer chosen stays current.
TEST_F(EsperaLista, ASearchAgainstAHeldFileWaitsTwentySecondsOnce)
{
    Dlg::Guion guion;
    const QString actual = p->Cmd_ID->text();
    BloqueoExterno otro(base->Archivo(), true);
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    QElapsedTimer reloj;
    reloj.start();
    QTest::mouseClick(p->Cmd_BuscarGrilla, Qt::LeftButton);
    EXPECT_GE(reloj.elapsed(), 19900);
    EXPECT_LT(reloj.elapsed(), 25000);
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(guion.Mensajes().first().startsWith(QStringLiteral("Error al acceder a la base de datos...")));
    EXPECT_TRUE(guion.Mensajes().first().endsWith(MotivoFalla::kBloqueo)) << guion.Mensajes().first().toStdString();
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(p->Cmd_ID->text(), actual);
}

// A list the held file kept from being read (it shows the rows it had) is
// read at the user's next key or click in the window once the file is free,
// whatever control gets it; while the file is still held, a key is not held
// up and asks nothing.
TEST_F(EsperaLista, AnUnreadListIsFilledAtTheNextKeyOrClickOnceTheFileIsFree)
{
    struct Caso {
        const char* nombre;
        std::function<void()> leer; // the read that meets the held file
        std::function<void()> gesto; // the user's next action once it is free
    };
    const Caso casos[] = {
        // The search box left for "Salir": the focus stays there.
        {"a click in the empty list",
         [&] {
             p->Txt_Buscar->setFocus();
             p->Salir->setFocus();
         },
         [&] { QTest::mouseClick(p->TDBGrid1->viewport(), Qt::LeftButton); }},
        {"a letter in the search box", [&] { p->Cmd_BuscarGrilla_Click(); },
         [&] { QTest::keyClick(p->Txt_Buscar, Qt::Key_P); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dlg::Guion guion;
        EsperaDatos::FijarPlazo(db(), 500);
        // A taxpayer stored by another program: only a list read shows it.
        const int antes = filas();
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('OTRO %1')").arg(antes)));
        {
            BloqueoExterno otro(base->Archivo(), true);
            ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
            c.leer();
            ASSERT_EQ(filas(), antes);
            ASSERT_EQ(guion.Mensajes().size(), 1);
            QApplication::processEvents();
            QElapsedTimer reloj;
            reloj.start();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);
            EXPECT_LT(reloj.elapsed(), 400);
            EXPECT_EQ(filas(), antes);
            // A click on a row of the unread list (one the file may no
            // longer hold) takes no taxpayer, waits for nothing, asks nothing.
            const QString actual = p->Cmd_ID->text();
            QHeaderView* cabecera = p->TDBGrid1->horizontalHeader();
            const int columna = cabecera->logicalIndex(0);
            reloj.restart();
            for (int fila = 0; fila < filas(); ++fila) {
                const QRect r = p->TDBGrid1->visualRect(p->TDBGrid1->model()->index(fila, columna));
                QTest::mouseClick(p->TDBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
                QTest::mouseDClick(p->TDBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            }
            EXPECT_LT(reloj.elapsed(), 400);
            EXPECT_EQ(p->Cmd_ID->text(), actual);
            EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('\n')).toStdString();
        }
        c.gesto();
        EXPECT_EQ(filas(), antes + 1);
        EXPECT_FALSE(p->Cmd_ID->text().isEmpty());
        EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('\n')).toStdString();
        p->Txt_Buscar->clear();
    }
}
