// One order for all the user does, in the program's own windows, on a real
// X server (bare and under a window manager): a click on one box, keys, a
// click on another, keys, at a person's speed, idle, after a wheel notch,
// after a click on the window behind, and with the program stopped while the
// burst is sent. Each box ends as it does when the same clicks and keys come
// one by one, each let in before the next is made: it holds its own keys. A
// box answered ahead, then a click on another box and keys, ends the same.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/Teclado.h"
#include "platform/Ventana.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Principal.h"
#include "helper_ventanas.h"
#include "support/EventosX.h"
#include "support/Rafaga.h"

#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>
#include <source_location>
#include <memory>
#include <vector>

using namespace Rafagas;

namespace {

// A box, or a grid's cell, found by the name of its control.
struct Lugar {
    QString control;
    int fila = -1, col = -1;
};

QWidget* Control(QWidget* v, const QString& nombre)
{
    QWidget* w = v->findChild<QWidget*>(nombre);
    EXPECT_TRUE(w) << nombre.toStdString();
    return w;
}

QPoint Punto(QWidget* v, const Lugar& l)
{
    QWidget* w = Control(v, l.control);
    if (auto* g = qobject_cast<Grilla*>(w)) {
        g->scrollTo(g->model()->index(l.fila, l.col));
        return g->viewport()->mapToGlobal(g->visualRect(g->model()->index(l.fila, l.col)).center());
    }
    return w->mapToGlobal(QPoint(4, w->height() / 2));
}

QString Texto(QWidget* v, const Lugar& l)
{
    QWidget* w = Control(v, l.control);
    if (auto* g = qobject_cast<Grilla*>(w))
        return g->Editando() && g->Bookmark() == l.fila && g->Col() == l.col ? g->Text() : g->TextoCelda(l.fila, l.col);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return QStringLiteral("(no box)");
}

void Vaciar(QWidget* v, const Lugar& l)
{
    QWidget* w = Control(v, l.control);
    if (auto* g = qobject_cast<Grilla*>(w)) {
        g->TerminarEdicion();
        g->Array()->SetValue(l.fila, g->Array()->LowerBound(2) + l.col, QString());
        g->ReBind();
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->clear();
    }
}

class OrdenEnVentanas : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        guion = std::make_unique<Dlg::Guion>();
        guion->alPreguntar = [](const Dlg::Pregunta&) { EventosX::ResponderCaja(); };
        base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '2301/9'"),
                               QStringLiteral("OK"));
        detras = std::make_unique<Ventana>();
        detras->setObjectName(QStringLiteral("Detras"));
        detras->resize(1200, 900);
        detras->move(0, 0);
        detras->show();
        ASSERT_TRUE(EventosX::Activa(detras.get()));
    }
    void TearDown() override
    {
        detras.reset();
        guion.reset();
        ConPerezJuan::TearDown();
    }
    QPoint PuntoDetras(const QWidget* v) const
    {
        const QRect tapa = v->frameGeometry().adjusted(-2, -2, 2, 2);
        const QRect r = detras->rect().adjusted(8, 8, -8, -8);
        for (const QPoint& p : {r.bottomRight(), r.topRight(), r.bottomLeft(), r.topLeft()}) {
            const QPoint g = detras->mapToGlobal(p);
            if (!tapa.contains(g)) return g;
        }
        ADD_FAILURE() << "the window covers the whole window behind it";
        return detras->mapToGlobal(r.topLeft());
    }
    // The window shown as a modal dialog over the window behind, and active.
    bool Delante(QWidget* v, std::source_location donde = std::source_location::current()) const
    {
        v->setParent(detras.get(), v->windowFlags() | Qt::Dialog);
        v->setWindowModality(Qt::ApplicationModal);
        v->show();
        return EventosX::Activa(v, EventosX::kEspera, donde);
    }
    std::unique_ptr<Dlg::Guion> guion;
    std::unique_ptr<Ventana> detras;
};

TEST_F(OrdenEnVentanas, EachBoxHoldsItsOwnKeysInEveryWindow)
{
    const QString nombreC = QStringLiteral("  PEREZ JUAN");
    const QString id = QString::number(cp01);
    Frm_Principal* principal = Frm_Principal::Instancia();
    principal->Cmd_ID->setText(QString::number(cmd)); // IB08 and the plans find the taxpayer by it
    // Two activity lines in the stored return, whose grid the window shows.
    for (const char* linea : {"'100001', 'Com1:ALMACEN'", "'100002', 'Com1:BAZAR'"})
        base->Datos().Ejecutar(QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion, "
                                              "SidAct_Exento, SidAct_NumEmp, SidAct_BaseMinimo, SidAct_Alicuota, "
                                              "SidAct_BaseImp, SidAct_Zirodozo) VALUES (%1, %2, 0, 1, 0, 3, 0, 0)")
                                   .arg(sid)
                                   .arg(QString::fromLatin1(linea)),
                               QStringLiteral("OK"));
    const auto sid3 = [&] { return std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombreC}); };
    // IB08 reads its taxpayer's gross income before it is shown, as the main
    // window opens it: without it the window offers only the blank slip, whose
    // cover hides the amount boxes.
    const auto ib08 = [&]() -> std::unique_ptr<QWidget> {
        auto f = std::make_unique<Frm_IB08>(principal);
        EXPECT_TRUE(f->Form_Load());
        return f;
    };
    struct Caso {
        const char* ventana;
        std::function<std::unique_ptr<QWidget>()> abrir;
        Lugar a;
        const char* teclasA;
        Lugar b;
        const char* teclasB;
    };
    const std::vector<Caso> casos = {
        {"CP03, boxes", sid3, {QStringLiteral("NoGravado")}, "5", {QStringLiteral("Gravado")}, "7"},
        {"CP03, grid rows", sid3, {QStringLiteral("TDBGrid1"), 0, CalculoSid3::ColBaseImp}, "7",
         {QStringLiteral("TDBGrid1"), 1, CalculoSid3::ColBaseImp}, "8"},
        {"CP03, grid base then minimum", sid3, {QStringLiteral("TDBGrid1"), 0, CalculoSid3::ColBaseImp}, "1500",
         {QStringLiteral("TDBGrid1"), 0, CalculoSid3::ColMinimo}, ""},
        {"IB08", ib08, {QStringLiteral("Numero_0")}, "111", {QStringLiteral("Numero_1")}, "222"},
        {"payment plans", [&] { return std::make_unique<Frm_PFP>(principal); }, {QStringLiteral("Numero_1")}, "3",
         {QStringLiteral("Text1_1")}, "45"},
        {"collections register",
         [&] { return std::make_unique<Frm_AgenPer>(EntradaAgenPer{cmd, nombreC, QStringLiteral("1234/5"), id}); },
         {QStringLiteral("Contribuyente_0")}, "ana", {QStringLiteral("Text1_10")}, "calle"},
        {"withholding register",
         [&] { return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombreC, QStringLiteral("1234/5"), id}); },
         {QStringLiteral("Text1_10")}, "cc", {QStringLiteral("Text1_3")}, "dd"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QWidget> v = c.abrir();
        ASSERT_TRUE(Delante(v.get()));
        const QString ta = QString::fromLatin1(c.teclasA), tb = QString::fromLatin1(c.teclasB);
        const auto preparar = [&] {
            Vaciar(v.get(), c.a);
            if (!tb.isEmpty()) Vaciar(v.get(), c.b);
            EXPECT_TRUE(EventosX::Activa(v.get()));
        };
        // The same clicks and keys, each let in before the next.
        preparar();
        ASSERT_TRUE(Enviar(Clic(Punto(v.get(), c.a)), false));
        ASSERT_TRUE(Enviar(Tipear(ta), false));
        ASSERT_TRUE(Enviar(Clic(Punto(v.get(), c.b)), false));
        if (!tb.isEmpty()) {
            ASSERT_TRUE(Enviar(Tipear(tb), false));
        }
        const QString refA = Texto(v.get(), c.a), refB = Texto(v.get(), c.b);
        std::printf("%s: %s | %s\n", c.ventana, qPrintable(refA), qPrintable(refB));
        ASSERT_FALSE(refA.isEmpty());
        ASSERT_TRUE(tb.isEmpty() || !refB.isEmpty());
        for (Antes antes : kAntes) {
            SCOPED_TRACE(Nombre(antes));
            preparar();
            Pasos s = Clic(Punto(v.get(), c.a));
            if (antes == Antes::Rueda)
                s.push_back({QStringLiteral("mousemove"), QString::number(v->mapToGlobal(QPoint(v->width() - 4, 4)).x()),
                             QString::number(v->mapToGlobal(QPoint(v->width() - 4, 4)).y()), QStringLiteral("click"),
                             QStringLiteral("5")});
            if (antes == Antes::ClicDetras) s.push_back(Clic(PuntoDetras(v.get())).front());
            for (const Pasos& p : {Tipear(ta), Clic(Punto(v.get(), c.b)), tb.isEmpty() ? Pasos{} : Tipear(tb)})
                s.insert(s.end(), p.begin(), p.end());
            ASSERT_TRUE(Enviar(s, antes == Antes::Detenido));
            EventosX::Esperar([&] { return Texto(v.get(), c.a) == refA && Texto(v.get(), c.b) == refB; }, 10000, false);
            EXPECT_EQ(Texto(v.get(), c.a).toStdString(), refA.toStdString());
            EXPECT_EQ(Texto(v.get(), c.b).toStdString(), refB.toStdString());
        }
        v->hide();
    }
}

// A save clicked right after keys stores them, whatever came before: the keys
// reach their box before the click reaches the button.
TEST_F(OrdenEnVentanas, ASaveClickedAfterKeysStoresThem)
{
    guion->alPreguntar = nullptr; // the saves' notices are answered by the script
    const QString nombreC = QStringLiteral("  PEREZ JUAN");
    Frm_Principal* principal = Frm_Principal::Instancia();
    principal->Cmd_ID->setText(QString::number(cmd));
    static QLineEdit monto;
    static QLabel cantidad;
    struct Caso {
        const char* ventana;
        std::function<std::unique_ptr<QWidget>()> abrir;
        std::function<void(QWidget*)> preparar; // the boxes as the user left them before the keys
        const char* caja;
        const char* teclas;
        const char* boton;
        const char* borrar; // what the save stores is emptied before each run
        const char* leer; // what the save stored
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"CP03", [&] { return std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombreC}); },
         [](QWidget* v) { static_cast<Frm_SID3*>(v)->NoGravado->clear(); }, "NoGravado", "5", "Cmd_Guardar",
         "UPDATE Form_Sid3 SET Sid_No_Gravado = NULL", "SELECT Sid_No_Gravado FROM Form_Sid3", "5"},
        {"payment plans", [&] { return std::make_unique<Frm_PFP>(principal); },
         [](QWidget* v) {
             auto* f = static_cast<Frm_PFP*>(v);
             if (!f->EnIngreso()) f->Command2_Click();
             f->findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setText(QStringLiteral("77"));
         },
         "Numero_1", "3", "Salir", "DELETE FROM Form_PFP", "SELECT PFP_Tasa FROM Form_PFP", "3"},
        {"register of withholdings",
         [&] {
             return std::make_unique<Frm_Registraciones>(EntradaRegistros{
                 QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid), QStringLiteral("10"),
                 QStringLiteral("2004")});
         },
         [](QWidget* v) {
             static_cast<Frm_Registraciones*>(v)->Nuevo_Click();
             const std::pair<const char*, const char*> cajas[] = {
                 {"Fecha_0", "15/10/2004"}, {"Text1_1", "COMPRA"}, {"Monto_0", "100,00"}, {"CUIT", "20-12345678/6"}};
             for (const auto& [n, t] : cajas) v->findChild<QLineEdit*>(QString::fromLatin1(n))->setText(QString::fromUtf8(t));
         },
         "Text1_1", "X", "Guardar", "DELETE FROM Retenciones", "SELECT Per_Concepto FROM Retenciones", "COMPRAX"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QWidget> v = c.abrir();
        ASSERT_TRUE(Delante(v.get()));
        QWidget* caja = Control(v.get(), QString::fromLatin1(c.caja));
        QWidget* boton = Control(v.get(), QString::fromLatin1(c.boton));
        ASSERT_TRUE(caja && boton);
        const auto guardado = [&] {
            return base->Crudo().Valor(QString::fromLatin1(c.leer)).toString();
        };
        for (Antes antes : kAntes) {
            SCOPED_TRACE(Nombre(antes));
            base->Datos().Ejecutar(QString::fromLatin1(c.borrar), QStringLiteral("OK"));
            c.preparar(v.get());
            ASSERT_TRUE(EventosX::Activa(v.get()));
            // At the end of what the box holds: the keys go after it.
            Pasos s = Clic(caja->mapToGlobal(QPoint(caja->width() - 4, caja->height() / 2)));
            if (antes == Antes::Rueda)
                s.push_back({QStringLiteral("mousemove"), QString::number(v->mapToGlobal(QPoint(v->width() - 4, 4)).x()),
                             QString::number(v->mapToGlobal(QPoint(v->width() - 4, 4)).y()), QStringLiteral("click"),
                             QStringLiteral("5")});
            if (antes == Antes::ClicDetras) s.push_back(Clic(PuntoDetras(v.get())).front());
            for (const Pasos& p : {Tipear(QString::fromLatin1(c.teclas)), Clic(boton->mapToGlobal(boton->rect().center()))})
                s.insert(s.end(), p.begin(), p.end());
            ASSERT_TRUE(Enviar(s, antes == Antes::Detenido));
            EventosX::Esperar([&] { return guardado() == QLatin1String(c.esperado); }, 10000, false);
            EXPECT_EQ(guardado().toStdString(), c.esperado) << guion->Mensajes().join(QLatin1Char('|')).toStdString();
            guion->Olvidar();
        }
        v->hide();
    }
}

// A box answered ahead, then a click on another box of the window and keys:
// the box is answered once, and the click waits until it is gone and the
// code that showed it has gone on (which may have put the focus elsewhere),
// then lands where it was made, the keys after it; as the same steps made
// slowly, nothing stored that they would not store. Idle and with the
// program stopped while the burst is sent.
TEST_F(OrdenEnVentanas, ABoxAnsweredAheadThenAClickAndKeys)
{
    guion->alPreguntar = nullptr;
    guion->cajaReal = [](const Dlg::Pregunta&) { return true; };
    const QString nombreC = QStringLiteral("  PEREZ JUAN");
    const QString id = QString::number(cp01);
    const auto tecla = [](const char* t) {
        return QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"),
                           QString::fromLatin1(t)};
    };
    struct Caso {
        const char* ventana;
        std::function<std::unique_ptr<QWidget>()> abrir;
        std::function<void(QWidget*)> preparar;
        const char* boton; // clicked: it shows a box
        const char* respuesta; // the key that answers the box
        const char* caja; // clicked once the box is answered
        Pasos teclas; // typed into it
        const char* contar; // what is stored
    };
    const std::vector<Caso> casos = {
        {"payments, a new payment with no deposit",
         [&] {
             return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombreC, id});
         },
         [](QWidget* v) { static_cast<Frm_ARP*>(v)->Cmd_Alta_Click(); },
         "Cmd_Guardar",
         "Return",
         "Fecha_100",
         {tecla("End"), tecla("BackSpace"), tecla("BackSpace"), tecla("BackSpace"), Tipear(QStringLiteral("777"))[0]},
         "SELECT COUNT(*) FROM Form_ARP"},
        {"withholding register, a new row",
         [&] {
             return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombreC, QStringLiteral("1234/5"), id});
         },
         [](QWidget* v) { static_cast<Frm_AgenRet*>(v)->Cmd_Alta_Click(); },
         "Cmd_Guardar",
         "Return",
         "Text1_3",
         {Tipear(QStringLiteral("xyz"))[0]},
         "SELECT COUNT(*) FROM Form_AgentRetencion"},
        {"withholding register, a stored row deleted and kept",
         [&] {
             return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombreC, QStringLiteral("1234/5"), id});
         },
         [&](QWidget* v) {
             auto* f = static_cast<Frm_AgenRet*>(v);
             if (base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_AgentRetencion")).toInt() == 0)
                 base->Datos().Ejecutar(
                     QStringLiteral(
                         "INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_NumAgReten, AgRet_Contribuyente, "
                         "AgRet_CUIT, AgRet_Domicilio, AgRet_Fecha_Retencion, AgRet_BaseImp, AgRet_Alicuota, "
                         "AgRet_Imp_Retenido) VALUES (?, '1234/5', 'GOMEZ ANA', '20-12345678/6', "
                         "'SAN MARTIN', ?, 1000, 3, 30)"),
                     QStringLiteral("OK"), {cp01, QDate(2004, 10, 3)});
             // Found by the window's own search, and shown.
             f->Cmd_Alta_Click();
             f->Cbox_Buscar->setEditText(QString());
             f->Cmb_Buscar_Click();
             f->Cbox_Buscar->setCurrentIndex(0);
             f->Cbox_Buscar_Click();
             EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("GOMEZ ANA"));
         },
         "Cmd_Borrar",
         "alt+n",
         "Text1_8",
         {Tipear(QStringLiteral("xyz"))[0]},
         "SELECT COUNT(*) FROM Form_AgentRetencion"},
        {"taxpayer dialog, a name already taken",
         [&] {
             auto d = std::make_unique<Frm_Id_Contrib>(nullptr, 0);
             EXPECT_TRUE(d->Activar());
             return d;
         },
         [](QWidget* v) {
             auto* d = static_cast<Frm_Id_Contrib*>(v);
             d->Text1[0]->setText(QStringLiteral("PEREZ JUAN"));
             d->Text1[1]->clear();
         },
         "Cmd_Aceptar",
         "Escape",
         "Text1_1",
         {Tipear(QStringLiteral("xyz"))[0]},
         "SELECT COUNT(*) FROM CMD"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        std::unique_ptr<QWidget> v = c.abrir();
        ASSERT_TRUE(Delante(v.get()));
        QWidget* caja = Control(v.get(), QString::fromLatin1(c.caja));
        QWidget* boton = Control(v.get(), QString::fromLatin1(c.boton));
        ASSERT_TRUE(caja && boton);
        const auto preparar = [&] {
            guion->Olvidar();
            c.preparar(v.get());
            EXPECT_TRUE(EventosX::Activa(v.get()));
        };
        const auto pasos = [&] {
            Pasos s = Clic(boton->mapToGlobal(boton->rect().center()));
            s.push_back(tecla(c.respuesta));
            s.push_back(Clic(caja->mapToGlobal(QPoint(4, caja->height() / 2))).front());
            s.insert(s.end(), c.teclas.begin(), c.teclas.end());
            return s;
        };
        // What the window shows and stored, and the boxes asked.
        const auto estado = [&] {
            QWidget* foco = QApplication::focusWidget();
            auto* e = qobject_cast<QLineEdit*>(caja);
            QWidget* modal = QApplication::activeModalWidget();
            return QStringLiteral("box \"%1\", focus %2, asked [%3], open %4, stored %5")
                .arg(e ? e->text() : QString(), foco ? foco->objectName() : QStringLiteral("none"),
                     guion->Mensajes().join(QLatin1Char('|')),
                     modal && modal != v.get() ? modal->objectName() : QStringLiteral("none"),
                     base->Crudo().Valor(QString::fromLatin1(c.contar)).toString())
                .toStdString();
        };
        ASSERT_NO_FATAL_FAILURE(preparar());
        ASSERT_TRUE(PasoAPaso(pasos()));
        const std::string lento = estado();
        std::printf("%s, slowly: %s\n", c.ventana, lento.c_str());
        ASSERT_EQ(guion->Preguntas().size(), 1u) << lento;
        for (Antes antes : {Antes::Nada, Antes::Detenido}) {
            SCOPED_TRACE(Nombre(antes));
            ASSERT_NO_FATAL_FAILURE(preparar());
            ASSERT_TRUE(Enviar(pasos(), antes == Antes::Detenido));
            EventosX::Esperar([&] { return estado() == lento; }, 10000, false);
            EXPECT_EQ(estado(), lento);
        }
        v->hide();
    }
}

} // namespace
