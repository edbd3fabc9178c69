// Every window of the program as it opens on a real X server (with a window
// manager and without): the keyboard is on a control the user can see and
// type into, drawn as focused in the window's own picture (a box's
// highlighted frame or selection, a button's or option's focus frame), never
// on a tab bar, a disabled control or nothing. The windows whose opening
// focus was lost or hidden then take the digits typed at once into the field
// the user fills first. A value the first box opens with is drawn selected
// only where the window proposes it; a stored one takes what is typed at
// once after it, and its save keeps it.
#include "agents/Control_ARP.h"
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenBuscar.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenImportar.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/Frm_Claves.h"
#include "agents/VentanaRegistro.h"
#include "annual/Frm_CP02.h"
#include "maintenance/Frm_Backup.h"
#include "maintenance/Frm_Discador.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/NuevoTramite.h"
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
#include "registration/ModifActOption.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Indices.h"
#include "shell/Frm_Password.h"
#include "shell/Frm_Principal.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "helper_ventanas.h"
#include "support/EventosX.h"
#include "support/Tecleo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class FocoAlAbrir : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        QDir().mkpath(QStringLiteral("foco_al_abrir"));
    }
    // The withholding agent's number, for the payments window (without any it closes).
    void ConNumeroDeAgente()
    {
        base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '2301/9'"),
                               QStringLiteral("OK"));
    }
    // The window as it opens, saved to be looked at ("foco_al_abrir/<name>.png").
    static QImage Foto(QWidget* ventana, const QString& nombre)
    {
        const QImage foto = ventana->grab().toImage();
        foto.save(QStringLiteral("foco_al_abrir/") + nombre + QStringLiteral(".png"));
        return foto;
    }
};

QString Nombre(const QWidget* w)
{
    if (!w) return QStringLiteral("(nothing)");
    return w->objectName() + QStringLiteral(" [") + QString::fromLatin1(w->metaObject()->className()) +
        QLatin1Char(']');
}

// The pixels of `control`'s place in the window's picture drawn in the
// style's focus colours: a box's highlighted frame or its selection, a
// button's, option's or check box's focus frame, a grid's current cell.
// Nothing else of a control at rest is drawn in those blues.
int PixelesDeFoco(const QImage& foto, const QWidget* control, const QWidget* ventana)
{
    const QRect r = QRect(control->mapTo(ventana, QPoint(0, 0)), control->size()) & foto.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = foto.pixelColor(x, y);
            if (c.blue() > c.red() + 60 && c.blue() > c.green() + 20) ++n;
        }
    return n;
}

// The pixels inside `caja` (its frame left out) in the colour its selection
// is drawn in: none when nothing is selected, a band as wide as the text
// when all of it is.
int PixelesDeSeleccion(const QImage& foto, const QWidget* caja, const QWidget* ventana)
{
    const QColor marca = caja->palette().color(QPalette::Active, QPalette::Highlight);
    const QRect r = QRect(caja->mapTo(ventana, QPoint(0, 0)), caja->size()).adjusted(3, 3, -3, -3) & foto.rect();
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = foto.pixelColor(x, y);
            if (std::abs(c.red() - marca.red()) + std::abs(c.green() - marca.green()) +
                    std::abs(c.blue() - marca.blue()) < 40)
                ++n;
        }
    return n;
}
constexpr int kSeleccionVista = 40; // a selected text of two characters draws more
constexpr int kSinSeleccion = 4;    // a caret or a frame's corner, at most

} // namespace

// Every window, as the user first sees it: the keyboard on a control of the
// window the user can type into or press, shown and enabled, never a tab bar,
// and the window's picture draws it as focused. (The maintenance window, no
// base window, is tried by its own keyboard tests.)
TEST_F(FocoAlAbrir, EveryWindowOpensWithItsFocusSeen)
{
    Dlg::Guion guion;
    for (int i = 0; i < 200; ++i) guion.Boton(Dlg::vbNo);
    ConNumeroDeAgente();
    const QString id = QString::number(cp01);
    const QString nombre = QStringLiteral("  PEREZ JUAN");
    Frm_Principal* principal = Frm_Principal::Instancia();
    using Fabrica = std::function<std::unique_ptr<QWidget>()>;
    const std::vector<std::pair<const char*, Fabrica>> ventanas = {
        {"Frm_Id_Contrib", [&] { return std::make_unique<Frm_Id_Contrib>(principal, cmd); }},
        {"Frm_Password", [&] { return std::make_unique<Frm_Password>(principal); }},
        {"Frm_Indices", [&] { return std::make_unique<Frm_Indices>(principal); }},
        {"Frm_CP01Menu", [&] { return std::make_unique<Frm_CP01Menu>(cmd, nombre); }},
        {"Frm_CP01",
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, QString(), 1, QStringLiteral("1 - Inscripción")});
         }},
        {"Frm_CP01 apertura",
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, QString(), 4, QStringLiteral("4 - Apertura Comercio")});
         }},
        {"Frm_CP01 domicilio",
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, QString(), 3, QStringLiteral("3 - Modificar Datos - Domicilio")});
         }},
        {"Frm_CP01 actividades",
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, QString(), 3, QStringLiteral("3 - Modificar Datos - Actividades")});
         }},
        {"ModifAct", [&] { return std::make_unique<ModifAct>(); }},
        {"ModifActOption", [&] { return std::make_unique<ModifActOption>(); }},
        {"Frm_SID3", [&] { return std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombre}); }},
        {"NuevoTramite",
         [&] {
             static QLineEdit a, b, c, e, n;
             return std::make_unique<NuevoTramite>(DestinoNuevoTramite{&a, &b, &c, &e, &n, cmd, cp01});
         }},
        {"Frm_Registraciones",
         [&] {
             static QLineEdit monto;
             static QLabel cantidad;
             return std::make_unique<Frm_Registraciones>(
                 EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                  QStringLiteral("10"), QStringLiteral("2004")});
         }},
        {"Frm_CP02", [&] { return std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, id}); }},
        {"Frm_ARP", [&] { return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id}); }},
        {"Frm_Claves", [&] { return std::make_unique<Frm_Claves>(EntradaClaves{cmd, nombre, id}); }},
        {"Frm_AgenRet",
         [&] {
             return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombre, QStringLiteral("1234/5"), id});
         }},
        {"Frm_AgenPer",
         [&] {
             return std::make_unique<Frm_AgenPer>(EntradaAgenPer{cmd, nombre, QStringLiteral("1234/5"), id});
         }},
        {"Frm_AgenCred",
         [&] {
             return std::make_unique<Frm_AgenCred>(
                 EntradaAgenCred{cmd, nombre, QStringLiteral("1234/5"), QStringLiteral("1234/5"), id});
         }},
        {"Frm_AgenCredAdd", [&] { return std::make_unique<Frm_AgenCredAdd>(); }},
        {"Frm_AgenBuscar", [&] { return std::make_unique<Frm_AgenBuscar>(); }},
        {"Control_ARP",
         [&] {
             ControlARP::EntradaControlARP e;
             e.operacion = QStringLiteral("Retención");
             e.desdeTexto = QStringLiteral("01/2004");
             e.hastaTexto = QStringLiteral("10/2004");
             e.desde = QDate(2004, 1, 1);
             e.hasta = QDate(2004, 10, 31);
             e.cmdId = cmd;
             return std::make_unique<Control_ARP>(e, QString());
         }},
        {"Frm_PFP", [&] { return std::make_unique<Frm_PFP>(principal); }},
        {"Frm_IB09", [&] { return std::make_unique<Frm_IB09>(principal); }},
        {"Frm_IB08", [&] { return std::make_unique<Frm_IB08>(principal); }},
        // Last: it closes the data file, as it works on the file itself.
        {"Frm_Backup", [] { return std::make_unique<Frm_Backup>(); }},
    };
    // The windows whose first box opens with a value proposed to be typed
    // over: the new period's month, the credit's amount at zero.
    const QStringList propuestas = {QStringLiteral("NuevoTramite"), QStringLiteral("Frm_AgenCredAdd")};
    for (const auto& [nv, fabrica] : ventanas) {
        const QString n = QString::fromLatin1(nv);
        SCOPED_TRACE(nv);
        std::unique_ptr<QWidget> w = fabrica();
        w->show();
        ASSERT_TRUE(EventosX::Activa(w.get()));
        ASSERT_TRUE(Tecleo::Quietud());
        QWidget* f = QApplication::focusWidget();
        const QImage foto = Foto(w.get(), n);
        std::printf("%-22s %s\n", nv, qPrintable(Nombre(f)));
        ASSERT_TRUE(f && w->isAncestorOf(f)) << Nombre(f).toStdString();
        EXPECT_TRUE(f->isVisible() && f->isEnabled()) << Nombre(f).toStdString();
        EXPECT_FALSE(qobject_cast<QTabBar*>(f)) << Nombre(f).toStdString();
        if (auto* caja = qobject_cast<QLineEdit*>(f)) EXPECT_FALSE(caja->isReadOnly()) << Nombre(f).toStdString();
        // An empty list (the control viewer with nothing declared) has no
        // current row to draw.
        auto* lista = qobject_cast<QAbstractItemView*>(f);
        if (!lista || (lista->model() && lista->model()->rowCount() > 0))
            EXPECT_GE(PixelesDeFoco(foto, f, w.get()), 8) << Nombre(f).toStdString();
        // A value the first box holds is drawn selected only where the window
        // proposes it to be typed over; a stored or copied one is not.
        QLineEdit* caja = qobject_cast<QLineEdit*>(f);
        if (auto* combo = qobject_cast<QComboBox*>(f)) caja = combo->lineEdit();
        if (caja && !caja->text().isEmpty()) {
            const int seleccion = PixelesDeSeleccion(foto, caja, w.get());
            std::printf("%-22s   \"%s\" selection %d\n", nv, qPrintable(caja->text()), seleccion);
            if (propuestas.contains(n))
                EXPECT_GE(seleccion, kSeleccionVista) << caja->text().toStdString();
            else
                EXPECT_LE(seleccion, kSinSeleccion) << caja->text().toStdString();
        }
        w->hide();
    }
}

// The windows that opened on a tab bar, a check box, an option, a disabled
// box or an unframed focus: what the user types as soon as the window is
// there lands in the field filled first (a question's choice moves by the
// arrows and is answered by Tab and Enter).
TEST_F(FocoAlAbrir, WhatIsTypedAtOnceLandsInTheFirstField)
{
    Dlg::Guion guion;
    for (int i = 0; i < 50; ++i) guion.Boton(Dlg::vbNo);
    ConNumeroDeAgente();
    const QString id = QString::number(cp01);
    const QString nombre = QStringLiteral("  PEREZ JUAN");
    struct Caso {
        const char* ventana;
        std::function<std::unique_ptr<Ventana>()> fabrica;
        const char* campo;
        QStringList teclas; // xdotool's names, or one text typed
        std::function<QString(QWidget*)> leido;
        QString esperado;
    };
    const auto texto = [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); };
    const auto mascara = [](QWidget* w) { return static_cast<MaskEdBox*>(w)->Text(); };
    const std::vector<Caso> casos = {
        {"Frm_CP02",
         [&] { return std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, id}); },
         "Entero_0", {QStringLiteral("2026")}, texto, QStringLiteral("2026")},
        {"Frm_Claves", [&] { return std::make_unique<Frm_Claves>(EntradaClaves{cmd, nombre, id}); }, "IngBrut_0",
         {QStringLiteral("12341")}, mascara, QStringLiteral("1234/1")},
        {"Frm_ARP", [&] { return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id}); }, "MaskDesde",
         {QStringLiteral("072004")}, mascara, QStringLiteral("07/2004")},
        {"Frm_CP01 apertura",
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, QString(), 4, QStringLiteral("4 - Apertura Comercio")});
         },
         "Fantasia_3", {QStringLiteral("la esquina")}, texto, QStringLiteral("LA ESQUINA")},
        {"ModifActOption", [&] { return std::make_unique<ModifActOption>(); }, nullptr,
         {QStringLiteral("Down"), QStringLiteral("Tab"), QStringLiteral("Return")},
         [](QWidget*) { return MiModulo::ValorAuxiliar.toString(); }, QStringLiteral("0")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        MiModulo::ValorAuxiliar = QString();
        std::unique_ptr<Ventana> v = c.fabrica();
        v->show();
        ASSERT_TRUE(EventosX::Activa(v.get()));
        for (const QString& t : c.teclas) {
            const bool nombreDeTecla = t == QLatin1String("Tab") || t == QLatin1String("Down") ||
                t == QLatin1String("Return");
            ASSERT_TRUE(nombreDeTecla ? EventosX::Teclas({t}) : EventosX::Escribir(t));
        }
        QWidget* campo = c.campo ? v->findChild<QWidget*>(QString::fromLatin1(c.campo)) : nullptr;
        ASSERT_TRUE(campo || !c.campo);
        EXPECT_TRUE(EventosX::Esperar([&] { return c.leido(campo) == c.esperado; }, EventosX::kEspera, false))
            << c.leido(campo).toStdString();
        v->hide();
    }
}

// Boxes whose whole text is selected on entry, entered by a click and by the
// focus coming back from a real message box: the digit typed replaces the
// text. The withholding's base and rate by a click ("5" over 20.000,00 gave
// 250.000,00; "3" after 0,0000 was refused); the new period's year after the
// month's message, which the Tab that left the month brought. The
// collections' register shares the rule.
TEST_F(FocoAlAbrir, BoxesSelectedOnEntryAreTypedOver)
{
    Dlg::Guion guion;
    const QString nombre = QStringLiteral("  PEREZ JUAN");
    const std::vector<std::function<std::unique_ptr<VentanaRegistro>()>> registros = {
        [&] {
            return std::make_unique<Frm_AgenRet>(
                EntradaAgenRet{cmd, nombre, QStringLiteral("1234/5"), QString::number(cp01)});
        },
        [&] {
            return std::make_unique<Frm_AgenPer>(
                EntradaAgenPer{cmd, nombre, QStringLiteral("1234/5"), QString::number(cp01)});
        },
    };
    for (const auto& fabrica : registros) {
        const std::unique_ptr<VentanaRegistro> v = fabrica();
        SCOPED_TRACE(v->objectName().toStdString());
        v->show();
        ASSERT_TRUE(EventosX::Activa(v.get()));
        ASSERT_TRUE(Tecleo::Quietud());
        v->Numero(100)->setText(QStringLiteral("20.000,00"));
        v->Numero(101)->setText(QStringLiteral("0,0000"));
        for (const auto& [caja, digito] : {std::pair{v->Numero(100), QStringLiteral("5")},
                                           std::pair{v->Numero(101), QStringLiteral("3")}}) {
            SCOPED_TRACE(caja->objectName().toStdString());
            ASSERT_TRUE(EventosX::Clic(caja));
            ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == caja; }));
            const QImage foto = Foto(v.get(), v->objectName() + QStringLiteral(" clic en ") + caja->objectName());
            EXPECT_GE(PixelesDeFoco(foto, caja, v.get()), 40); // the selection, not only the frame
            ASSERT_TRUE(EventosX::Escribir(digito));
            EXPECT_EQ(caja->text(), digito);
        }
        v->hide();
    }
    {
        guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
        static QLineEdit a, b, c, e, n;
        NuevoTramite v(DestinoNuevoTramite{&a, &b, &c, &e, &n, cmd, cp01});
        v.show();
        ASSERT_TRUE(EventosX::Activa(&v));
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == v.Tasa(1); }));
        const int cajas = EventosX::Cajas();
        EventosX::ResponderCaja();
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("13\t")));
        ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > cajas && !QApplication::activeModalWidget(); }));
        ASSERT_EQ(guion.Ultima().texto, QStringLiteral("El mes debe ser un número comprendido entre 1 y 12..."));
        ASSERT_TRUE(EventosX::Activa(&v));
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == v.Tasa(2); }));
        Foto(&v, QStringLiteral("NuevoTramite año tras el mensaje"));
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("2003")));
        EXPECT_EQ(v.Tasa(2)->text(), QStringLiteral("2003"));
    }
}

// The windows that open on a stored value: the name of an agent who files no
// registration (the agent-numbers window with its identity open), the first
// store a new store-opening filing takes over from the last filing, the
// taxpayer being changed. Each opens with the caret after the value and
// nothing selected, in its picture too: what is typed at once goes after it,
// and the save stores the value with it, never the keys alone in its place
// (the name "12341" was stored, without a word). Where the window proposes
// the value (the new period's month) it is drawn selected and typed over.
TEST_F(FocoAlAbrir, AStoredValueIsNotTypedOverAtOnce)
{
    Dlg::Guion guion;
    ConNumeroDeAgente();
    AccesoDatos& d = base->Datos();
    const QString id = QString::number(cp01);
    const QString nombre = QStringLiteral("  PEREZ JUAN");
    // The agent's identity row, complete, so that its save asks nothing.
    d.Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_FormCP01 = 0, CP01_DomFisc_Domicilio = 'SAN MARTIN', "
                              "CP01_DomFisc_DomNumero = 125, CP01_DomFisc_CodPostal = '5000', "
                              "CP01_DomFisc_Localidad = 'CAPITAL', CP01_DomFisc_Provincia = 'VALDORA' "
                              "WHERE CP01_ID = %1")
                   .arg(cp01),
               QStringLiteral("OK"));
    struct Caso {
        const char* ventana;
        std::function<void()> preparar;
        std::function<std::unique_ptr<Ventana>()> fabrica;
        std::function<QLineEdit*(Ventana*)> caja;
        QString abre;     // the value the box opens with
        bool propuesta;   // the window's own proposal, to be typed over
        QString tecleado; // typed as soon as the window is there
        QString queda;
        std::function<bool(Ventana*)> guardar; // nullptr: nothing to save
        QString consulta;                      // what the save stored, rows joined by "|"
        QString guardado;
    };
    const std::vector<Caso> casos = {
        {"Frm_Claves", nullptr,
         [&] { return std::make_unique<Frm_Claves>(EntradaClaves{cmd, nombre, id}); },
         [](Ventana* v) { return static_cast<Frm_Claves*>(v)->Text1(2); }, QStringLiteral("PEREZ JUAN"), false,
         QStringLiteral("12341"), QStringLiteral("PEREZ JUAN12341"),
         [](Ventana*) { return EventosX::Teclas({QStringLiteral("alt+g")}); },
         QStringLiteral("SELECT CP01_Contribuyente FROM Form_Cp01 WHERE CP01_ID = %1").arg(cp01),
         QStringLiteral("PEREZ JUAN12341")},
        {"Frm_CP01 apertura",
         [&] {
             d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Com_ID, Com_Activ_Nombre) "
                                       "VALUES (%1, 5, 'LA ESQUINA')")
                            .arg(cp01),
                        QStringLiteral("OK"));
         },
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, id, 0, QStringLiteral("4 - Apertura Comercio")});
         },
         [](Ventana* v) { return static_cast<Frm_CP01*>(v)->Fantasia(3); }, QStringLiteral("LA ESQUINA"), false,
         QStringLiteral("mi local"), QStringLiteral("LA ESQUINAMI LOCAL"),
         [](Ventana* v) { return EventosX::Clic(static_cast<Frm_CP01*>(v)->Cmd_Com_Guardar); },
         QStringLiteral("SELECT Com_Activ_Nombre FROM Form_Cp01_Comercios ORDER BY Com_ID"),
         QStringLiteral("LA ESQUINA|LA ESQUINAMI LOCAL")},
        // A new filing of one page starts from the last one: its street, copied.
        {"Frm_CP01 domicilio", nullptr,
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, id, 0, QStringLiteral("3 - Modificar Datos - Domicilio")});
         },
         [](Ventana* v) { return static_cast<Frm_CP01*>(v)->Text1(35); }, QStringLiteral("SAN MARTIN"), false,
         QStringLiteral("12"), QStringLiteral("SAN MARTIN12"), nullptr, QString(), QString()},
        {"Frm_Id_Contrib", nullptr,
         [&] {
             auto v = std::make_unique<Frm_Id_Contrib>(Frm_Principal::Instancia(), cmd);
             EXPECT_TRUE(v->Activar());
             return v;
         },
         [](Ventana* v) { return static_cast<Frm_Id_Contrib*>(v)->Text1[0]; }, QStringLiteral("PEREZ JUAN"), false,
         QStringLiteral("12"), QStringLiteral("PEREZ JUAN12"),
         [](Ventana*) { return EventosX::Teclas({QStringLiteral("alt+a")}); },
         QStringLiteral("SELECT CMD_Contribuyente FROM CMD WHERE CMD_ID = %1").arg(cmd),
         QStringLiteral("PEREZ JUAN12")},
        {"NuevoTramite", nullptr,
         [&] {
             static QLineEdit a, b, c, e, n;
             return std::make_unique<NuevoTramite>(DestinoNuevoTramite{&a, &b, &c, &e, &n, cmd, cp01});
         },
         [](Ventana* v) { return static_cast<NuevoTramite*>(v)->Tasa(1); }, QStringLiteral("10"), true,
         QStringLiteral("11"), QStringLiteral("11"), nullptr, QString(), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        if (c.preparar) c.preparar();
        std::unique_ptr<Ventana> v = c.fabrica();
        QLineEdit* caja = c.caja(v.get());
        v->show();
        ASSERT_TRUE(EventosX::Activa(v.get()));
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == caja && caja->text() == c.abre; }))
            << Nombre(QApplication::focusWidget()).toStdString() << " " << caja->text().toStdString();
        ASSERT_TRUE(Tecleo::Quietud());
        guion.Olvidar(); // what the window says as it opens (the store-opening filing's notice)
        const QImage foto = Foto(v.get(), QStringLiteral("%1 con datos").arg(QString::fromLatin1(c.ventana)));
        const int seleccion = PixelesDeSeleccion(foto, caja, v.get());
        if (c.propuesta) {
            EXPECT_GE(seleccion, kSeleccionVista);
        } else {
            EXPECT_LE(seleccion, kSinSeleccion);
            EXPECT_EQ(caja->cursorPosition(), caja->text().size());
        }
        ASSERT_TRUE(EventosX::Escribir(c.tecleado));
        EXPECT_TRUE(EventosX::Esperar([&] { return caja->text() == c.queda; })) << caja->text().toStdString();
        if (c.guardar) {
            ASSERT_TRUE(c.guardar(v.get()));
            const auto leido = [&] {
                QStringList filas;
                for (const auto& fila : base->Crudo().Filas(c.consulta)) filas << fila[0].toString();
                return filas.join(QLatin1Char('|'));
            };
            EXPECT_TRUE(EventosX::Esperar([&] { return leido() == c.guardado; })) << leido().toStdString();
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        }
        v->hide();
    }
}
