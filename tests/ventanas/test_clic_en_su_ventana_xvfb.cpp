// Where a click held behind other input goes, on a real X server (bare and
// under a window manager), at a person's speed (a click held 150 ms): to the
// window the X server gave it to, the one under the pointer when the user
// made it, never to a window that lies there by the time it is handed on.
// Beside each window's rows, a plain Qt program (support/qt_llano) is given
// the same burst: what the desktop and the toolkit alone make of it.
//
// - A click made before "Borrar"'s question shows, where its "Sí" will be,
//   never answers it: the question is asked once, answered by the key that
//   follows, and nothing is deleted (the registers of withholdings and
//   collections, the payments, the main window, the CP01 menu and CP02).
// - A key that closes the question, then a click where its "Sí" was, presses
//   nothing of the window beneath.
// Each with the program busy in its handler while the burst is sent (it
// reads the burst only afterwards, as after a slow read before a question),
// and with the program stopped (SIGSTOP) while it is sent; the click before
// the question also with the program running its loop in the handler (it
// reads the click as it comes, before the question shows). The plain program
// holds nothing back: it is given the bursts it reads in one go.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "annual/Frm_CP02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Teclado.h"
#include "platform/Ventana.h"
#include "registration/Frm_CP01Menu.h"
#include "shell/Frm_Principal.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "helper_ventanas.h"
#include "support/EventosX.h"
#include "support/Rafaga.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

using namespace Rafagas;

QT_BEGIN_NAMESPACE
// Lines as gtest prints them in a failure.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// A window's precondition: false, and the test failing, when it does not hold.
bool Requiere(bool cumple, const char* que)
{
    if (!cumple) ADD_FAILURE() << que;
    return cumple;
}

// What the program does while the burst is sent: busy in the handler of
// "Borrar", before its question (it reads the burst once the question shows);
// running its loop there, the question not yet shown (it reads the burst as
// it comes); or stopped (SIGSTOP).
enum class Modo { Ocupado, Corriendo, Detenido };

const char* Nombre(Modo m)
{
    switch (m) {
    case Modo::Ocupado:
        return "busy while the burst is sent";
    case Modo::Corriendo:
        return "running while the burst is sent, the question not yet shown";
    case Modo::Detenido:
        return "stopped while the burst is sent";
    }
    return "";
}

QPoint Centro(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// Whether the X server's input focus is on the window `id`: keys typed now go to it.
bool FocoXEn(quint32 id)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!r) return false;
    const bool aqui = r->focus == id;
    free(r);
    return aqui;
}

// The plain Qt program, started on this test's X server, and what it says.
class QtLlano {
public:
    QtLlano()
    {
        const QString ruta = qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/tests/ormela_qt_llano");
        QObject::connect(&p_, &QProcess::readyReadStandardOutput, &p_, [this] {
            while (p_.canReadLine()) lineas_ << QString::fromUtf8(p_.readLine()).trimmed();
        });
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.setReadChannel(QProcess::StandardOutput);
        p_.start(ruta, {});
    }
    ~QtLlano()
    {
        Orden(QStringLiteral("fin"));
        if (!p_.waitForFinished(10000)) {
            p_.kill();
            p_.waitForFinished(EventosX::kEspera);
        }
    }
    qint64 Pid() const { return p_.processId(); }
    void Orden(const QString& orden) { p_.write((orden + QLatin1Char('\n')).toUtf8()); }
    // Said so far, from `desde` on: the lines that begin with `que`.
    QStringList Dicho(const QString& que, qsizetype desde = 0) const
    {
        QStringList r;
        for (qsizetype i = desde; i < lineas_.size(); ++i)
            if (lineas_[i].startsWith(que)) r << lineas_[i];
        return r;
    }
    qsizetype Cuantas() const { return lineas_.size(); }
    // The words of the first line from `desde` on that begins with `que`, once said.
    QStringList Esperar(const QString& que, qsizetype desde = 0)
    {
        if (!EventosX::Esperar([&] { return !Dicho(que, desde).isEmpty(); })) return {};
        return Dicho(que, desde).first().split(QLatin1Char(' '));
    }

private:
    QProcess p_;
    QStringList lineas_;
};

// A point read from words "x y" at `i`.
QPoint Punto(const QStringList& w, int i) { return {w.value(i).toInt(), w.value(i + 1).toInt()}; }

// A window and its "Borrar", with the row it deletes on screen.
struct Caso {
    const char* ventana;
    std::function<QWidget*()> abrir; // shows the window with the row on screen
    const char* boton;
    const char* tabla; // its rows are counted
};

class ClicEnSuVentana : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        AccesoDatos& d = base->Datos();
        d.Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '2301/9'"), QStringLiteral("OK"));
        Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);
        Modulos::Olvidar();
        guion = std::make_unique<Dlg::Guion>();
        // Only the delete questions are real boxes; every other box is answered by the script.
        guion->cajaReal = [this](const Dlg::Pregunta& p) {
            if (!p.texto.startsWith(QStringLiteral("Está seguro que desea borrar"))) return false;
            if (alPreguntar) alPreguntar();
            return true;
        };
    }
    void TearDown() override
    {
        ventana.reset();
        detras.reset();
        guion.reset();
        ConPerezJuan::TearDown();
    }

    // `v` shown modal over a window behind it, as the program shows its windows, with the keyboard.
    QWidget* Delante(std::unique_ptr<QWidget> v)
    {
        detras = std::make_unique<Ventana>();
        detras->setObjectName(QStringLiteral("Detras"));
        detras->resize(1200, 900);
        detras->move(0, 0);
        detras->show();
        ventana = std::move(v);
        ventana->setParent(detras.get(), ventana->windowFlags() | Qt::Dialog);
        ventana->setWindowModality(Qt::ApplicationModal);
        ventana->show();
        return Requiere(EventosX::Activa(ventana.get()), "the window active") ? ventana.get() : nullptr;
    }

    // Every window whose "Borrar" asks before it deletes, with a stored row on screen.
    std::vector<Caso> Casos()
    {
        const QString nombre = QStringLiteral("  PEREZ JUAN");
        const QString id = QString::number(cp01);
        return {
            {"withholding register",
             [=, this]() -> QWidget* {
                 base->Datos().Ejecutar(
                     QStringLiteral("INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_NumAgReten, "
                                    "AgRet_Contribuyente, AgRet_CUIT, AgRet_Domicilio, AgRet_Fecha_Retencion, "
                                    "AgRet_BaseImp, AgRet_Alicuota, AgRet_Imp_Retenido) VALUES (?, '1234/5', "
                                    "'GOMEZ ANA', '20-12345678/6', 'SAN MARTIN', ?, 1000, 3, 30)"),
                     QStringLiteral("OK"), {cp01, QDate(2004, 10, 3)});
                 auto* f = static_cast<Frm_AgenRet*>(
                     Delante(std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombre, QStringLiteral("1234/5"), id})));
                 if (!f) return nullptr;
                 f->Cbox_Buscar->setEditText(QString());
                 f->Cmb_Buscar_Click();
                 f->Cbox_Buscar->setCurrentIndex(0);
                 f->Cbox_Buscar_Click();
                 return Requiere(f->Contribuyente0->text() == QStringLiteral("GOMEZ ANA"), "the row shown") ? f
                                                                                                            : nullptr;
             },
             "Cmd_Borrar", "Form_AgentRetencion"},
            {"collections register",
             [=, this]() -> QWidget* {
                 base->Datos().Ejecutar(
                     QStringLiteral("INSERT INTO Form_AgentPercepcion (CP01_ID, AgPer_NumAgPercep, "
                                    "AgPer_Contribuyente, AgPer_CUIT, AgPer_Domicilio, AgPer_Fecha_Percepcion, "
                                    "AgPer_BaseImp, AgPer_Alicuota, AgPer_Imp_Percibido) VALUES (?, '5678/9', "
                                    "'GOMEZ ANA', '20-12345678/6', 'SAN MARTIN', ?, 1000, 3, 30)"),
                     QStringLiteral("OK"), {cp01, QDate(2004, 10, 3)});
                 auto* f = static_cast<Frm_AgenPer*>(
                     Delante(std::make_unique<Frm_AgenPer>(EntradaAgenPer{cmd, nombre, QStringLiteral("5678/9"), id})));
                 if (!f) return nullptr;
                 f->Cbox_Buscar->setEditText(QString());
                 f->Cmb_Buscar_Click();
                 f->Cbox_Buscar->setCurrentIndex(0);
                 f->Cbox_Buscar_Click();
                 return Requiere(f->Contribuyente0->text() == QStringLiteral("GOMEZ ANA"), "the row shown") ? f
                                                                                                            : nullptr;
             },
             "Cmd_Borrar", "Form_AgentPercepcion"},
            {"payments",
             [=, this]() -> QWidget* {
                 base->Datos().Ejecutar(
                     QStringLiteral("INSERT INTO Form_ARP (CP01_ID, Arp_Operacion, Arp_Desde, Arp_Hasta, "
                                    "Arp_FechaVto, Arp_FechaPago, Arp_Importe, Arp_SumTotDepositado, "
                                    "Arp_Intereses, Arp_Saldo, Arp_Capital_Amortizado, Arp_Importe_Depositado, "
                                    "Arp_NumFormulario) VALUES (?, 'Retención', ?, ?, ?, ?, 0, 0, 0, 0, 0, 10, "
                                    "'0000001')"),
                     QStringLiteral("OK"),
                     {cp01, QDate(2004, 10, 1), QDate(2004, 10, 31), QDate(2004, 11, 15), QDate(2004, 11, 9)});
                 auto* f = static_cast<Frm_ARP*>(Delante(std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id})));
                 if (!f) return nullptr;
                 f->Cmb_Buscar_Click();
                 return Requiere(f->ARP_ID->text().toLongLong() > 0, "the payment shown") ? f : nullptr;
             },
             "Cmd_Borrar", "Form_ARP"},
            {"main window",
             [this]() -> QWidget* {
                 Frm_Principal* p = Frm_Principal::Instancia();
                 p->show();
                 const bool lista = EventosX::Activa(p, EventosX::kArranque) &&
                     EventosX::Esperar([p] { return p->Cmd_BajaContrib->isEnabled(); });
                 return Requiere(lista, "the taxpayer chosen") ? p : nullptr;
             },
             "Cmd_BajaContrib", "CMD"},
            {"CP01 menu",
             [=, this]() -> QWidget* {
                 auto* m = static_cast<Frm_CP01Menu*>(Delante(std::make_unique<Frm_CP01Menu>(cmd, nombre)));
                 if (!m) return nullptr;
                 m->Option1[6]->setChecked(true);
                 m->Cmd_Prox_Click();
                 return Requiere(m->CP01_ID->text() == id, "the filing chosen") ? m : nullptr;
             },
             "Cmd_BorrarTramite", "Form_Cp01"},
            {"CP02",
             [=, this]() -> QWidget* {
                 base->Datos().Ejecutar(
                     QStringLiteral("INSERT INTO CP02 (CP01_ID, CP02_Periodo, Cp02_NumEmpleados) VALUES (?, 2003, 1)"),
                     QStringLiteral("OK"), {cp01});
                 auto* f = static_cast<Frm_CP02*>(
                     Delante(std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, id})));
                 if (!f) return nullptr;
                 if (!Requiere(EventosX::Esperar([f] { return f->Cbox_Buscar->count() == 1 && f->Activado; }),
                               "the returns listed"))
                     return nullptr;
                 f->Cbox_Buscar->setCurrentRow(0);
                 f->Cbox_Buscar_Click();
                 return Requiere(f->CP02_ID->text().toLongLong() > 0, "the return shown") ? f : nullptr;
             },
             "Cmd_Borrar", "CP02"},
        };
    }

    qlonglong Filas(const char* tabla) { return base->Crudo().Contar(QString::fromLatin1(tabla)); }

    // What the window shows and stored, and the boxes asked.
    std::string Estado(QWidget* v, const char* tabla)
    {
        QWidget* foco = QApplication::focusWidget();
        return QStringLiteral("focus %1, asked [%2], rows %3, open %4")
            .arg(foco ? foco->objectName() : QStringLiteral("none"), guion->Mensajes().join(QLatin1Char('|')))
            .arg(Filas(tabla))
            .arg(QApplication::activeModalWidget() && QApplication::activeModalWidget() != v
                     ? QApplication::activeModalWidget()->objectName()
                     : QStringLiteral("none"))
            .toStdString();
    }

    // "Borrar" clicked and its question answered "No" by Escape, the steps
    // made slowly: the centre of its "Sí" on the screen.
    std::optional<QPoint> Ensayo(QWidget* boton)
    {
        std::optional<QPoint> si;
        const int cajas = EventosX::Cajas();
        EventosX::ResponderCaja({QStringLiteral("Escape")}, EventosX::kEspera, [&si] {
            if (auto* c = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (QAbstractButton* b = c->button(QMessageBox::Yes)) si = Centro(b);
        });
        if (!EventosX::Clic(boton)) return std::nullopt;
        if (!EventosX::Esperar([&] {
                return EventosX::Cajas() > cajas && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            }))
            return std::nullopt;
        return si;
    }

    std::unique_ptr<Dlg::Guion> guion;
    // Run as a delete question is asked, before it shows.
    std::function<void()> alPreguntar;
    std::unique_ptr<Ventana> detras;
    std::unique_ptr<QWidget> ventana;
};

// The plain Qt program's "Borrar", then its question: `antes` runs once the
// question shows with the keyboard; then Escape answers it, if it is still
// there. `caja` and `si`: the question's X window and the centre of its "Sí".
void PreguntaDelLlano(QtLlano& llano, const QPoint& borrar, quint32* caja, QPoint* si,
                      const std::function<void()>& antes = {})
{
    const qsizetype desde = llano.Cuantas();
    ASSERT_TRUE(Enviar(Clic(borrar), false));
    EXPECT_TRUE(EventosX::Esperar([&] {
        return !llano.Dicho(QStringLiteral("caja"), desde).isEmpty() ||
            !llano.Dicho(QStringLiteral("respuesta"), desde).isEmpty();
    }));
    const QStringList c = llano.Dicho(QStringLiteral("caja"), desde).value(0).split(QLatin1Char(' '));
    if (c.size() == 6) {
        *caja = c[1].toUInt();
        *si = Punto(c, 2);
        EXPECT_TRUE(EventosX::Esperar([&] { return FocoXEn(*caja); }));
        if (antes) antes();
        if (llano.Dicho(QStringLiteral("respuesta"), desde).isEmpty()) {
            EXPECT_TRUE(Enviar({Tecla(QStringLiteral("Escape"))}, false));
        }
    }
    EXPECT_FALSE(llano.Esperar(QStringLiteral("respuesta"), desde).isEmpty());
}

// A click made before the question shows, where its "Sí" will be: it never
// answers the question, nothing is deleted, and the window ends as when the
// question was answered "No" with no click.
TEST_F(ClicEnSuVentana, AClickMadeBeforeTheQuestionShowsNeverAnswersIt)
{
    {
        SCOPED_TRACE("the plain Qt program");
        QtLlano llano;
        const QStringList listo = llano.Esperar(QStringLiteral("listo"));
        ASSERT_EQ(listo.size(), 4);
        ASSERT_TRUE(EventosX::Esperar([&] { return FocoXEn(listo[1].toUInt()); }));
        const QPoint borrar = Punto(listo, 2);
        quint32 caja = 0;
        QPoint si;
        const qsizetype ensayo = llano.Cuantas();
        ASSERT_NO_FATAL_FAILURE(PreguntaDelLlano(llano, borrar, &caja, &si));
        ASSERT_EQ(llano.Dicho(QStringLiteral("respuesta"), ensayo), QStringList{QStringLiteral("respuesta no")});
        for (Modo modo : {Modo::Ocupado, Modo::Detenido}) {
            SCOPED_TRACE(Nombre(modo));
            QTemporaryDir dir;
            const QString puerta = dir.filePath(QStringLiteral("fin"));
            if (modo == Modo::Ocupado) llano.Orden(QStringLiteral("preguntar-tras ") + puerta);
            const qsizetype desde = llano.Cuantas();
            {
                Pasos s = Clic(borrar);
                s.push_back(QStringList{QStringLiteral("sleep"),
                                        modo == Modo::Ocupado ? QStringLiteral("0.03") : QStringLiteral("0.3")} +
                            Clic(si)[0]);
                Rafaga r(s, modo == Modo::Detenido, QString(), llano.Pid());
                ASSERT_TRUE(EventosX::Esperar([&] { return r.Termino(); }) && r.Bien());
            }
            QFile(puerta).open(QIODevice::WriteOnly);
            ASSERT_TRUE(EventosX::Esperar([&] {
                const QStringList c = llano.Dicho(QStringLiteral("caja"), desde);
                return !llano.Dicho(QStringLiteral("respuesta"), desde).isEmpty() ||
                    (c.size() == 1 && FocoXEn(c[0].section(QLatin1Char(' '), 1, 1).toUInt()));
            }));
            if (llano.Dicho(QStringLiteral("respuesta"), desde).isEmpty()) {
                ASSERT_TRUE(Enviar({Tecla(QStringLiteral("Escape"))}, false));
            }
            ASSERT_FALSE(llano.Esperar(QStringLiteral("respuesta"), desde).isEmpty());
            EXPECT_EQ(llano.Dicho(QStringLiteral("pulsado"), desde), QStringList{QStringLiteral("pulsado Borrar")});
            EXPECT_EQ(llano.Dicho(QStringLiteral("respuesta"), desde), QStringList{QStringLiteral("respuesta no")});
        }
    }
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.ventana);
        QWidget* v = c.abrir();
        ASSERT_TRUE(v);
        auto* boton = v->findChild<QPushButton*>(QString::fromLatin1(c.boton));
        ASSERT_TRUE(boton);
        const qlonglong filas = Filas(c.tabla);
        ASSERT_GT(filas, 0);
        guion->Olvidar();
        const std::optional<QPoint> si = Ensayo(boton);
        ASSERT_TRUE(si);
        const std::string lento = Estado(v, c.tabla);
        std::printf("%s, answered No with no click: %s\n", c.ventana, lento.c_str());
        ASSERT_EQ(guion->Mensajes().filter(QStringLiteral("Está seguro que desea borrar")).size(), 1) << lento;
        for (Modo modo : {Modo::Ocupado, Modo::Corriendo, Modo::Detenido}) {
            SCOPED_TRACE(Nombre(modo));
            guion->Olvidar();
            ASSERT_TRUE(EventosX::Activa(v));
            const int cajas = EventosX::Cajas();
            EventosX::ResponderCaja({QStringLiteral("Escape")});
            Pasos s = Clic(Centro(boton));
            s.push_back(QStringList{QStringLiteral("sleep"),
                                    modo == Modo::Detenido ? QStringLiteral("0.3") : QStringLiteral("0.03")} +
                        Clic(*si)[0]);
            auto r = std::make_shared<Rafaga>(s, modo == Modo::Detenido);
            // The question shows only once the whole burst has been sent.
            if (modo == Modo::Ocupado) alPreguntar = [r] { r->EsperarOcupado(); };
            if (modo == Modo::Corriendo) alPreguntar = [r] { EventosX::Esperar([&r] { return r->Termino(); }); };
            const bool asentado = Asentado(*r) && r->Bien();
            alPreguntar = nullptr;
            ASSERT_TRUE(asentado);
            EventosX::Esperar([&] {
                return EventosX::Cajas() > cajas && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            });
            EXPECT_EQ(Filas(c.tabla), filas);
            EXPECT_EQ(Estado(v, c.tabla), lento);
        }
        v->hide();
        ventana.reset();
        detras.reset();
    }
}

// A key that closes the question (Escape: "No"), then at once a click where
// its "Sí" was: the click was made on the question, and presses nothing of
// the window left beneath it once the question is gone.
TEST_F(ClicEnSuVentana, AKeyThatClosesTheQuestionThenAClickWhereItsButtonWasPressesNothing)
{
    {
        SCOPED_TRACE("the plain Qt program");
        QtLlano llano;
        const QStringList listo = llano.Esperar(QStringLiteral("listo"));
        ASSERT_EQ(listo.size(), 4);
        ASSERT_TRUE(EventosX::Esperar([&] { return FocoXEn(listo[1].toUInt()); }));
        const QPoint borrar = Punto(listo, 2);
        for (Modo modo : {Modo::Ocupado, Modo::Detenido}) {
            SCOPED_TRACE(Nombre(modo));
            QTemporaryDir dir;
            const QString puerta = dir.filePath(QStringLiteral("fin"));
            quint32 caja = 0;
            QPoint si;
            const qsizetype desde = llano.Cuantas();
            ASSERT_NO_FATAL_FAILURE(PreguntaDelLlano(llano, borrar, &caja, &si, [&] {
                const qsizetype antes = llano.Cuantas();
                if (modo == Modo::Ocupado) {
                    llano.Orden(QStringLiteral("ocupar ") + puerta);
                    EXPECT_FALSE(llano.Esperar(QStringLiteral("ocupado"), antes).isEmpty());
                }
                Rafaga r({Tecla(QStringLiteral("Escape")) + Clic(si)[0]}, modo == Modo::Detenido, QString(),
                         llano.Pid());
                EXPECT_TRUE(EventosX::Esperar([&] { return r.Termino(); }) && r.Bien());
                QFile(puerta).open(QIODevice::WriteOnly);
            }));
            // A click let in after it, on another button: once it is in, so is everything before it.
            const qsizetype antesDelOtro = llano.Cuantas();
            ASSERT_TRUE(Enviar(Clic(borrar + QPoint(0, 200)), false));
            ASSERT_FALSE(llano.Esperar(QStringLiteral("pulsado"), antesDelOtro).isEmpty());
            const QStringList pulsados = llano.Dicho(QStringLiteral("pulsado"), desde);
            ASSERT_EQ(pulsados.size(), 2) << pulsados.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(pulsados[0], QStringLiteral("pulsado Borrar"));
            // Qt reads the key and the click in one go, and hands the click to
            // the question it closes: the plain program's answer may turn to "Sí".
            std::printf("the plain Qt program, %s: %s\n", Nombre(modo),
                        qPrintable(llano.Dicho(QStringLiteral("respuesta"), desde).join(QLatin1Char('|'))));
        }
    }
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.ventana);
        QWidget* v = c.abrir();
        ASSERT_TRUE(v);
        auto* boton = v->findChild<QPushButton*>(QString::fromLatin1(c.boton));
        ASSERT_TRUE(boton);
        const qlonglong filas = Filas(c.tabla);
        guion->Olvidar();
        const std::optional<QPoint> si = Ensayo(boton);
        ASSERT_TRUE(si);
        const std::string lento = Estado(v, c.tabla);
        QWidget* debajo = QApplication::widgetAt(*si);
        std::printf("%s, answered No with no click: %s; beneath its Sí: %s\n", c.ventana, lento.c_str(),
                    debajo ? qPrintable(debajo->objectName() + QStringLiteral(" [") +
                                        QString::fromLatin1(debajo->metaObject()->className()) + QStringLiteral("]"))
                           : "nothing");
        for (Modo modo : {Modo::Ocupado, Modo::Detenido}) {
            SCOPED_TRACE(Nombre(modo));
            guion->Olvidar();
            ASSERT_TRUE(EventosX::Activa(v));
            // Once the question shows with the keyboard, from inside its loop: the burst.
            std::unique_ptr<Rafaga> r;
            QTimer reloj;
            QObject::connect(&reloj, &QTimer::timeout, &reloj, [&] {
                auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!caja || !caja->isVisible() || QApplication::activeWindow() != caja || !EventosX::FocoX(caja) ||
                    Teclado::TeclasEnEspera() != 0)
                    return;
                reloj.stop();
                r = std::make_unique<Rafaga>(Pasos{Tecla(QStringLiteral("Escape")) + Clic(*si)[0]},
                                             modo == Modo::Detenido);
                if (modo == Modo::Ocupado) {
                    EXPECT_TRUE(r->EsperarOcupado());
                }
            });
            reloj.start(20);
            ASSERT_TRUE(EventosX::Clic(boton));
            ASSERT_TRUE(EventosX::Esperar([&] {
                return r && r->Termino() && Teclado::TeclasEnEspera() == 0 &&
                    !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            }));
            ASSERT_TRUE(Asentado(*r) && r->Bien());
            EXPECT_EQ(Filas(c.tabla), filas);
            EXPECT_EQ(Estado(v, c.tabla), lento);
        }
        v->hide();
        ventana.reset();
        detras.reset();
    }
}

} // namespace
