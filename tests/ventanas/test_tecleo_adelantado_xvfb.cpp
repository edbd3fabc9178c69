// Keys typed ahead on a real X server (bare and under a window manager), as
// a user who knows the program types: a click, an Enter on a button or an
// access key opens a window or a message box, and the next keys follow at
// once, 0, 30 or 100 ms later, while the window is still being opened. They
// reach the window that opens, whole and in order: none is lost, none acts on
// the window behind, none is repeated (an access key presses its button once,
// whatever is typed during its press).
#include "annual/Frm_CP02.h"
#include "maintenance/Frm_Backup.h"
#include "maintenance/Mantenimiento.h"
#include "monthly/Frm_SID3.h"
#include "monthly/NuevoTramite.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/FilaGuardada.h"
#include "platform/Grilla.h"
#include "platform/MaskEdBox.h"
#include "platform/Ventana.h"
#include "plans/ModuloPlanes.h"
#include "shell/Frm_Principal.h"
#include "shell/Inicia.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "helper_ventanas.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// How the user opens the window.
enum class Via { Clic, Enter, TeclaDeAcceso };

const char* nombre(Via v)
{
    switch (v) {
    case Via::Clic:
        return "click";
    case Via::Enter:
        return "Enter on the button";
    case Via::TeclaDeAcceso:
        return "access key";
    }
    return "";
}

// What the user's keys and mouse do in one go, as xdotool gives them: the
// opening event, `retardo` ms, then `teclas` (xdotool's "type" text, or keys
// when it starts with "key:").
QStringList Secuencia(QWidget* boton, Via via, const QString& acceso, int retardo, const QString& teclas)
{
    QStringList a;
    switch (via) {
    case Via::Clic: {
        const QPoint p = boton->mapToGlobal(boton->rect().center());
        a << "mousemove" << QString::number(p.x()) << QString::number(p.y()) << "click" << "1";
        break;
    }
    case Via::Enter:
        a << "key" << "Return";
        break;
    case Via::TeclaDeAcceso:
        a << "key" << acceso;
        break;
    }
    if (retardo > 0) a << "sleep" << QString::number(retardo / 1000.0, 'f', 3);
    if (teclas.startsWith(QLatin1String("key:")))
        a << "key" << "--delay" << "30" << teclas.mid(4).split(QLatin1Char(' '));
    else
        a << "type" << "--delay" << "30" << teclas;
    return a;
}

// xdotool started and left to run: the windows it opens run their own loops.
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
    // The program busy (its loop held) until xdotool has sent everything:
    // the server then hands the program every event of the sequence at once.
    void EsperarOcupado() { p_.waitForFinished(EventosX::kEspera); }

private:
    QProcess p_;
};

// Watches, from inside whatever loop runs (a window's own), for the window
// `cual` names to show with the keyboard once xdotool is done, then for
// `listo` on it; once it holds after a round trip to the server (every key
// sent has come in), or `EventosX::kEspera` has passed, `alTerminar` runs on
// that window (it closes it). Each window it sees is counted.
class Observador {
public:
    Observador(std::function<QWidget*()> cual, std::function<bool(QWidget*)> listo, const Xdotool& x,
               std::function<void(QWidget*, bool)> alTerminar)
    {
        reloj_.setInterval(20);
        desde_.start();
        QObject::connect(&reloj_, &QTimer::timeout, &reloj_, [=, this, &x] {
            QWidget* v = cual();
            if (v && v != ultima_) {
                ultima_ = v;
                ++vistas;
            }
            const bool vencido = desde_.elapsed() > EventosX::kEspera;
            if (!v || !x.Termino()) {
                if (vencido) reloj_.stop();
                return;
            }
            const bool ok = QApplication::activeWindow() == v->window() && listo(v);
            if (ok && !confirmando_) {
                // Whatever the server still had for the program comes in first.
                confirmando_ = true;
                QGuiApplication::sync();
                return;
            }
            confirmando_ = false;
            if (!ok && !vencido) return;
            if (!ok) EventosX::Informe(QStringLiteral("the keys typed ahead to reach ") + v->objectName());
            resultado = ok;
            terminado = true;
            alTerminar(v, ok);
        });
        reloj_.start();
    }
    int vistas = 0;
    bool terminado = false;
    bool resultado = false;

private:
    QTimer reloj_;
    QElapsedTimer desde_;
    QPointer<QWidget> ultima_;
    bool confirmando_ = false;
};

// The text of the box that has the focus (a combo box's own box, a masked box).
QString TextoDelFoco()
{
    QWidget* f = QApplication::focusWidget();
    if (auto* caja = qobject_cast<QLineEdit*>(f)) return caja->text();
    if (auto* combo = qobject_cast<QComboBox*>(f)) return combo->currentText();
    return QStringLiteral("(focus on %1)").arg(f ? f->objectName() : QStringLiteral("nothing"));
}

// Once xdotool is done: the modal window named `ventana` shows once, with the
// keyboard and `esperado` in the box that has the focus. It is closed then,
// or at the deadline.
void TextoEnVentana(const Xdotool& x, const QString& ventana, const QString& esperado)
{
    QString visto;
    Observador o(
        [ventana] {
            QWidget* m = QApplication::activeModalWidget();
            return m && m->objectName() == ventana ? m : nullptr;
        },
        [esperado](QWidget*) { return TextoDelFoco() == esperado; }, x,
        [&visto](QWidget* v, bool) {
            visto = TextoDelFoco();
            static_cast<QDialog*>(v)->reject();
        });
    ASSERT_TRUE(EventosX::Esperar([&] { return o.terminado; }));
    EXPECT_EQ(visto, esperado);
    EXPECT_EQ(o.vistas, 1);
}

// A module window in place of the real one: its first box, and "&Salir".
class Sustituto : public Ventana {
public:
    Sustituto(QWidget* dueno, const QString& nombre) : Ventana(dueno)
    {
        setObjectName(nombre);
        setWindowFlag(Qt::Dialog);
        caja = new QLineEdit(this);
        caja->setObjectName(QStringLiteral("Caja"));
        caja->move(10, 10);
        salir = new QPushButton(QStringLiteral("&Salir"), this);
        salir->setObjectName(QStringLiteral("Salir"));
        salir->move(10, 50);
        QObject::connect(salir, &QPushButton::clicked, this, &QDialog::accept);
        resize(260, 110);
    }
    QLineEdit* caja;
    QPushButton* salir;
};

// The "&Abrir" button (Alt+A) of a window that opens the window a case builds.
QPushButton* BotonAbrir(Ventana& anfitriona)
{
    auto* abrir = new QPushButton(QStringLiteral("&Abrir"), &anfitriona);
    abrir->move(10, 10);
    anfitriona.resize(200, 80);
    return abrir;
}

// Counts the windows of a name that show, however briefly.
class ContadorDeVentanas : public QObject {
public:
    explicit ContadorDeVentanas(const QString& nombre) : nombre_(nombre) { qApp->installEventFilter(this); }
    ~ContadorDeVentanas() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Show && obj->isWidgetType() && static_cast<QWidget*>(obj)->isWindow() &&
            obj->objectName() == nombre_)
            ++vistas;
        return false;
    }
    int vistas = 0;

private:
    QString nombre_;
};

class TecleoAdelantado : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);
        Modulos::Olvidar();
        guion = std::make_unique<Dlg::Guion>();
        guion->cajaReal = [](const Dlg::Pregunta&) { return true; };
        // A box the case does not answer by its keys is answered by Enter.
        guion->alPreguntar = [this](const Dlg::Pregunta& p) {
            if (!cajaDelCaso.isEmpty() && p.texto.startsWith(cajaDelCaso)) return;
            EventosX::ResponderCaja();
        };
    }
    void TearDown() override
    {
        Inicia::Descargar();
        guion.reset();
        ConPerezJuan::TearDown();
    }

    // The main window, active, with the focus on `boton` for an Enter.
    Frm_Principal* Principal(QPushButton* (Frm_Principal::*boton), Via via)
    {
        Frm_Principal* p = Frm_Principal::Instancia();
        p->show();
        EXPECT_TRUE(EventosX::Activa(p, EventosX::kArranque));
        EXPECT_TRUE(EventosX::Esperar([p] { return !QApplication::activeModalWidget() && p->Picture2->isEnabled(); }));
        if (via == Via::Enter) {
            EXPECT_TRUE(EventosX::Enfocar(p->*boton));
        }
        return p;
    }
    // The main window back, with the keyboard, no window left over it.
    bool Devuelta()
    {
        Frm_Principal* p = Frm_Principal::Instancia();
        if (!EventosX::Esperar([p] {
                return QApplication::activeWindow() == p && EventosX::FocoX(p) && !QApplication::activeModalWidget() &&
                    p->Picture2->isEnabled();
            }))
            return false;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            QGuiApplication::sync();
            QCoreApplication::processEvents();
        }
        return true;
    }

    std::unique_ptr<Dlg::Guion> guion;
    QString cajaDelCaso;
};

const Via kVias[] = {Via::Clic, Via::Enter, Via::TeclaDeAcceso};
const int kRetardos[] = {0, 30, 100};

// The windows the main window opens, each by each way it opens and the keys
// sent at each moment after: they stand whole in the box the window puts
// the focus on.
TEST_F(TecleoAdelantado, KeysTypedAheadStandWholeInTheFirstBoxOfTheWindowThatOpens)
{
    // A taxpayer without plans: the plans window opens on a new plan's first box.
    RegistrarPlanes();
    struct Caso {
        QPushButton* Frm_Principal::*boton;
        const char* acceso; // "": the button has none
        const char* ventana;
        const char* teclas;
    };
    const Caso casos[] = {
        {&Frm_Principal::Cmd_Indices, "alt+t", "Frm_Indices", "12"},
        {&Frm_Principal::Cmd_Alta, "", "Frm_Id_Contrib", "7531"},
        {&Frm_Principal::Cmd_PFP, "alt+p", "Frm_PFP", "2024"},
    };
    for (const Caso& c : casos) {
        for (Via via : kVias) {
            if (via == Via::TeclaDeAcceso && !*c.acceso) continue;
            for (int retardo : kRetardos) {
                SCOPED_TRACE(testing::Message() << c.ventana << ", " << nombre(via) << ", keys " << retardo << " ms after");
                Frm_Principal* p = Principal(c.boton, via);
                const QString ventana = QString::fromLatin1(c.ventana);
                const QString teclas = QString::fromLatin1(c.teclas);
                Xdotool x(Secuencia(p->*c.boton, via, QString::fromLatin1(c.acceso), retardo, teclas));
                ASSERT_NO_FATAL_FAILURE(TextoEnVentana(x, ventana, teclas));
                ASSERT_TRUE(Devuelta());
            }
        }
    }
}

// An Enter typed at once after an access key: the key presses its button
// once, and the Enter goes to the window the button opens.
TEST_F(TecleoAdelantado, AnAccessKeyFollowedAtOnceByEnterOpensOneWindow)
{
    RegistrarPlanes();
    struct Caso {
        QPushButton* Frm_Principal::*boton;
        const char* acceso;
        const char* ventana;
    };
    const Caso casos[] = {
        {&Frm_Principal::Cmd_PFP, "alt+p", "Frm_PFP"},
        {&Frm_Principal::Cmd_Indices, "alt+t", "Frm_Indices"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acceso);
        Frm_Principal* p = Principal(c.boton, Via::TeclaDeAcceso);
        const QString ventana = QString::fromLatin1(c.ventana);
        Xdotool x(Secuencia(p->*c.boton, Via::TeclaDeAcceso, QString::fromLatin1(c.acceso), 0, "key:Return"));
        // Every window it opens is closed once the keys are in; the first
        // counts, and no second may follow.
        int vistas = 0;
        QPointer<QWidget> ultima;
        QTimer reloj;
        reloj.setInterval(20);
        QObject::connect(&reloj, &QTimer::timeout, &reloj, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m->objectName() != ventana || m == ultima || !x.Termino() ||
                QApplication::activeWindow() != m)
                return;
            ultima = m;
            ++vistas;
            QGuiApplication::sync();
            QTimer::singleShot(100, m, [m] { static_cast<QDialog*>(m)->reject(); });
        });
        reloj.start();
        ASSERT_TRUE(EventosX::Esperar([&] { return vistas > 0; }));
        ASSERT_TRUE(Devuelta());
        EXPECT_EQ(vistas, 1);
        reloj.stop();
    }
}

// A question a button brings, by a click on it, an Enter on it or its own
// access key (CP01's is shared by the other "C" buttons, so it only moves the
// focus): an Enter typed at once answers it with its default and the box does
// not stay (a box left open fails the wait that closes it). CP01's default is
// "Sí", which goes on to its menu; deleting a CP03 period's default is "No",
// which leaves the return stored and on screen.
TEST_F(TecleoAdelantado, AnEnterTypedAheadAnswersTheQuestionTheButtonBrings)
{
    int menus = 0, menusAntes = 0;
    Modulos::Registrar(QStringLiteral("Frm_CP01Menu"), [&menus](QWidget*) { ++menus; });
    std::unique_ptr<Frm_SID3> cp03;
    struct Caso {
        const char* nombre;
        const char* caja; // the question's opening words
        std::vector<Via> vias;
        const char* acceso;
        std::function<QPushButton*(Via)> preparar; // shows the window; the button
        std::function<bool()> respondida; // the box gone and its answer acted
        std::function<bool()> devuelta; // the window back with the keyboard
    };
    const Caso casos[] = {
        {"CP01", "Esta opción es solamente para contribuyentes del", {Via::Clic, Via::Enter}, "alt+c",
         [&](Via via) {
             menusAntes = menus;
             return Principal(&Frm_Principal::Cmd_Cp01, via)->Cmd_Cp01;
         },
         [&] { return menus > menusAntes; }, [&] { return Devuelta(); }},
        {"CP03 Borrar Per.", "Está seguro que desea borrar los datos del contribuyente ", {kVias[0], kVias[1], kVias[2]},
         "alt+b",
         [&](Via via) -> QPushButton* {
             if (!cp03) cp03 = std::make_unique<Frm_SID3>(EntradaSid3{cmd, QStringLiteral("PEREZ JUAN")});
             cp03->show();
             EXPECT_TRUE(EventosX::Activa(cp03.get()));
             EXPECT_TRUE(EventosX::Esperar([&] { return cp03->Sid_ID->text() == QString::number(sid); }));
             if (via == Via::Enter) {
                 EXPECT_TRUE(EventosX::Enfocar(cp03->Cmb_Borrar));
             }
             return cp03->Cmb_Borrar;
         },
         [&] { return !QApplication::activeModalWidget() && cp03->Sid_ID->text() == QString::number(sid); },
         [&] {
             return EventosX::Esperar([&] {
                 return QApplication::activeWindow() == cp03.get() && EventosX::FocoX(cp03.get());
             }) && FilaGuardada(base->Datos(), QStringLiteral("Form_Sid3"), QStringLiteral("Sid_ID"), sid) == true;
         }},
    };
    for (const Caso& c : casos) {
        cajaDelCaso = QString::fromUtf8(c.caja);
        for (Via via : c.vias) {
            for (int retardo : kRetardos) {
                SCOPED_TRACE(testing::Message() << c.nombre << ", " << nombre(via) << ", Enter " << retardo << " ms after");
                QPushButton* boton = c.preparar(via);
                const size_t antes = guion->Preguntas().size();
                Xdotool x(Secuencia(boton, via, QString::fromLatin1(c.acceso), retardo, "key:Return"));
                EXPECT_TRUE(EventosX::Esperar([&] { return x.Termino() && guion->Preguntas().size() > antes && c.respondida(); }));
                ASSERT_TRUE(c.devuelta());
                ASSERT_GT(guion->Preguntas().size(), antes);
                EXPECT_TRUE(guion->Preguntas()[antes].texto.startsWith(cajaDelCaso));
            }
        }
    }
}

// The main window's "Salir" brings the maintenance window; an Alt+S typed
// at once is that window's (it ends the program), not the main window's.
TEST_F(TecleoAdelantado, AnAccessKeyTypedAheadIsTheMaintenanceWindowsOwn)
{
    int salidas = 0;
    RegistrarMantenimiento();
    Frm_Backup::FijarFinPrograma([&salidas] { ++salidas; });
    ContadorDeVentanas mantenimiento(QStringLiteral("Frm_Backup"));
    for (Via via : kVias) {
        for (int retardo : kRetardos) {
            SCOPED_TRACE(testing::Message() << nombre(via) << ", Alt+S " << retardo << " ms after");
            // The main window's closing closes the data file: each round opens it again.
            AccesoDatos& d = base->Datos();
            if (!d.EstaAbierta()) {
                d.Conexion = AccesoDatos::ConexionPara(base->Archivo());
                d.Abrir(QString(), 20);
            }
            Frm_Principal* p = Principal(&Frm_Principal::Salir, via);
            const int antes = salidas;
            const int vistas = mantenimiento.vistas;
            Xdotool x(Secuencia(p->Salir, via, QStringLiteral("alt+s"), retardo, "key:alt+s"));
            EXPECT_TRUE(EventosX::Esperar([&] {
                return x.Termino() && salidas > antes && !QApplication::activeModalWidget();
            }));
            EXPECT_EQ(mantenimiento.vistas, vistas + 1);
            delete Frm_Principal::Instancia();
        }
    }
    Frm_Backup::FijarFinPrograma({});
}

// Each kind of box a window may put the focus on takes keys typed ahead:
// a text box, a masked box, a combo box.
TEST_F(TecleoAdelantado, EveryKindOfBoxTakesKeysTypedAhead)
{
    enum class Tipo { Texto, Mascara, Combo };
    struct Caso {
        Tipo tipo;
        const char* teclas;
        const char* esperado;
    };
    const Caso casos[] = {
        {Tipo::Texto, "4321", "4321"},
        {Tipo::Mascara, "4321", "43/21"},
        {Tipo::Combo, "4321", "4321"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.tipo));
        Ventana anfitriona;
        QPushButton* abrir = BotonAbrir(anfitriona);
        QObject::connect(abrir, &QPushButton::clicked, &anfitriona, [&] {
            Ventana v(&anfitriona);
            v.setObjectName(QStringLiteral("Abierta"));
            QWidget* foco = nullptr;
            switch (c.tipo) {
            case Tipo::Texto:
                foco = new QLineEdit(&v);
                break;
            case Tipo::Mascara: {
                auto* m = new MaskEdBox(&v);
                m->SetMask(QStringLiteral("##/##"));
                foco = m;
                break;
            }
            case Tipo::Combo: {
                auto* combo = new QComboBox(&v);
                combo->setEditable(true);
                foco = combo;
                break;
            }
            }
            foco->move(10, 10);
            v.resize(200, 80);
            foco->setFocus();
            v.exec();
        });
        anfitriona.show();
        ASSERT_TRUE(EventosX::Activa(&anfitriona));
        Xdotool x(Secuencia(abrir, Via::TeclaDeAcceso, QStringLiteral("alt+a"), 0, QString::fromLatin1(c.teclas)));
        ASSERT_NO_FATAL_FAILURE(TextoEnVentana(x, QStringLiteral("Abierta"), QString::fromLatin1(c.esperado)));
    }
}

// The program busy while the user opens a window and types on: the server
// hands it the opening event and the keys after it in one go, and the keys
// still wait for the window the first event opens.
TEST_F(TecleoAdelantado, KeysTypedWhileTheProgramIsBusyReachTheWindowThatOpens)
{
    Ventana anfitriona;
    QPushButton* abrir = BotonAbrir(anfitriona);
    QObject::connect(abrir, &QPushButton::clicked, &anfitriona, [&] {
        Ventana v(&anfitriona);
        v.setObjectName(QStringLiteral("Abierta"));
        auto* caja = new QLineEdit(&v);
        caja->move(10, 10);
        v.resize(200, 80);
        caja->setFocus();
        v.exec();
    });
    anfitriona.show();
    for (Via via : kVias) {
        SCOPED_TRACE(nombre(via));
        ASSERT_TRUE(EventosX::Activa(&anfitriona));
        if (via == Via::Enter) {
            ASSERT_TRUE(EventosX::Enfocar(abrir));
        }
        Xdotool x(Secuencia(abrir, via, QStringLiteral("alt+a"), 0, QStringLiteral("4321")));
        x.EsperarOcupado();
        ASSERT_NO_FATAL_FAILURE(TextoEnVentana(x, QStringLiteral("Abierta"), QStringLiteral("4321")));
    }
}

// CP02's "Nuevo" empties the window for a new period and puts the focus on
// its year: the year typed at once, during the button's press, stands whole.
TEST_F(TecleoAdelantado, TheYearTypedAtOnceAfterCP02sNewStandsWhole)
{
    for (Via via : kVias) {
        for (int retardo : kRetardos) {
            SCOPED_TRACE(testing::Message() << nombre(via) << ", keys " << retardo << " ms after");
            Frm_CP02 v(EntradaCP02{QString::number(cmd), QStringLiteral("PEREZ JUAN"), QString::number(cp01)});
            v.show();
            ASSERT_TRUE(EventosX::Activa(&v));
            if (via == Via::Enter) {
                ASSERT_TRUE(EventosX::Enfocar(v.Cmd_Alta));
            }
            Xdotool x(Secuencia(v.Cmd_Alta, via, QStringLiteral("alt+n"), retardo, QStringLiteral("2024")));
            EXPECT_TRUE(EventosX::Esperar([&] {
                if (!x.Termino() || QApplication::focusWidget() != v.Entero(0) || v.Entero(0)->text() != "2024")
                    return false;
                QGuiApplication::sync(); // every key sent has come in
                QCoreApplication::processEvents();
                return v.Entero(0)->text() == "2024";
            }));
            EXPECT_EQ(v.Entero(0)->text(), QStringLiteral("2024"));
        }
    }
}

// CP03's new-period dialog, opened by a click, an Enter or an access key:
// the month typed at once takes the place of the month it proposes.
TEST_F(TecleoAdelantado, TheMonthTypedAtOnceStandsWholeInTheNewPeriodDialog)
{
    QLineEdit tasa, mes, anio, descripcion, numero;
    Ventana anfitriona;
    QPushButton* abrir = BotonAbrir(anfitriona);
    QObject::connect(abrir, &QPushButton::clicked, &anfitriona, [&] {
        NuevoTramite v(DestinoNuevoTramite{&tasa, &mes, &anio, &descripcion, &numero, cmd, cp01}, &anfitriona);
        v.exec();
    });
    anfitriona.show();
    for (Via via : kVias) {
        for (int retardo : kRetardos) {
            SCOPED_TRACE(testing::Message() << nombre(via) << ", keys " << retardo << " ms after");
            ASSERT_TRUE(EventosX::Activa(&anfitriona));
            if (via == Via::Enter) {
                ASSERT_TRUE(EventosX::Enfocar(abrir));
            }
            Xdotool x(Secuencia(abrir, via, QStringLiteral("alt+a"), retardo, QStringLiteral("10")));
            ASSERT_NO_FATAL_FAILURE(TextoEnVentana(x, QStringLiteral("NuevoTramite"), QStringLiteral("10")));
        }
    }
}

// A grid's cell the window that opens puts the focus on: the figures typed
// at once start its edit, whole.
TEST_F(TecleoAdelantado, AGridCellTakesKeysTypedAhead)
{
    Ventana anfitriona;
    QPushButton* abrir = BotonAbrir(anfitriona);
    QString visto;
    bool editando = false;
    QObject::connect(abrir, &QPushButton::clicked, &anfitriona, [&] {
        Ventana v(&anfitriona);
        XArrayDB filas(0, 0, 0, 1);
        filas.SetValue(0, 0, QStringLiteral("353010"));
        auto* g = new Grilla(&v);
        g->SetArray(&filas);
        g->ReBind();
        g->resize(300, 120);
        v.resize(320, 140);
        g->setFocus();
        g->SetBookmark(0);
        g->SetCol(1);
        // Hidden (its loop ends) once the keys are in, or after the deadline.
        QTimer reloj;
        QElapsedTimer desde;
        desde.start();
        QObject::connect(&reloj, &QTimer::timeout, &v, [&] {
            if (!(g->Editando() && g->Text() == QStringLiteral("1234")) && desde.elapsed() < EventosX::kEspera) return;
            editando = g->Editando();
            visto = g->Text();
            reloj.stop();
            v.hide();
        });
        reloj.start(20);
        v.exec();
    });
    anfitriona.show();
    ASSERT_TRUE(EventosX::Activa(&anfitriona));
    Xdotool x(Secuencia(abrir, Via::TeclaDeAcceso, QStringLiteral("alt+a"), 0, QStringLiteral("1234")));
    ASSERT_TRUE(EventosX::Esperar([&] { return x.Termino() && !visto.isNull(); }));
    EXPECT_TRUE(editando);
    EXPECT_EQ(visto, QStringLiteral("1234"));
}

// On a bare X server nobody gives a window the keyboard but the program: the
// splash takes it as it shows, and the maintenance window that follows a
// missing data file takes it from the splash, wherever the pointer is.
TEST_F(TecleoAdelantado, TheSplashAndTheMaintenanceWindowTakeTheKeyboardWhereverThePointerIs)
{
    QTemporaryDir sinDatos; // no data file here
    const QString carpeta = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(sinDatos.path()));
    int salidas = 0;
    std::unique_ptr<Sustituto> mantenimiento;
    Modulos::Registrar(QStringLiteral("Frm_Backup"), [&](QWidget*) {
        // Shown without an owner, as the maintenance window is.
        mantenimiento = std::make_unique<Sustituto>(nullptr, QStringLiteral("Frm_Backup"));
        QObject::connect(mantenimiento->salir, &QPushButton::clicked, [&salidas] { ++salidas; });
        mantenimiento->show();
    });
    // The pointer in a corner no window covers.
    {
        Xdotool x({QStringLiteral("mousemove"), QStringLiteral("1279"), QStringLiteral("1023")});
        ASSERT_TRUE(EventosX::Esperar([&] { return x.Termino(); }));
    }
    Inicia* s = Inicia::Instancia();
    s->show();
    // "Base de datos no econtrada..." is answered by Enter; then the splash waits for a key.
    EXPECT_TRUE(EventosX::Esperar([&] { return s->Esperando(); }, EventosX::kArranque));
    EXPECT_TRUE(EventosX::Esperar([&] { return QApplication::activeWindow() == s && EventosX::FocoX(s); }));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("space")}));
    ASSERT_TRUE(EventosX::Esperar([&] {
        return mantenimiento && QApplication::activeWindow() == mantenimiento.get() &&
            EventosX::FocoX(mantenimiento.get());
    }));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+s")}));
    EXPECT_TRUE(EventosX::Esperar([&] { return salidas == 1; }));
    QDir::setCurrent(carpeta);
}

} // namespace
