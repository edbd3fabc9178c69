// Every write of the registration, the annual return and the plans that
// relies on a state of the file (the row it deletes still stored, the
// documents a delete takes with it, a store number still free, the kind of
// the taxpayer's latest filing) checks it inside its own transaction: another
// program that changes it between the window's check and the write (when the
// write begins, or when it deletes) finds nothing deleted or stored that the
// check would refuse (where the check comes before the write, the write is
// not even begun), and the window says why, nothing claiming success.
#include "helper_ventanas.h"

#include "annual/Frm_CP02.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "plans/ControlesPlanes.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "registration/ArrayActividades.h"
#include "registration/Frm_CP01.h"
#include "registration/Frm_CP01Menu.h"
#include "registration/PaginasCP01.h"
#include "registration/ReglasCP01.h"
#include "support/OtroProgramaEntre.h"
#include "support/Tecleo.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using Paso = OtroProgramaEntre::Paso;

class RevisadoAlEscribir : public ConPerezJuan {
protected:
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& Otro() { return base->Crudo(); }
    qlonglong Insertar(const QString& sql, const QVariantList& valores = {})
    {
        EXPECT_EQ(D().Ejecutar(sql, QStringLiteral("OK"), valores), QStringLiteral("OK")) << sql.toStdString();
        return D().UltimaClave();
    }
    // The main window's two labels the plan windows read.
    std::unique_ptr<QWidget> Principal()
    {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QStringLiteral("Frm_Principal"));
        (new QLabel(QString::number(cmd), w.get()))->setObjectName(QStringLiteral("Cmd_ID"));
        (new QLabel(QStringLiteral("  PEREZ JUAN"), w.get()))
            ->setObjectName(QStringLiteral("Lab_Contribuyente_Selecc"));
        return w;
    }
    // A registration window on a new filing of `tramite`, started from the taxpayer's filing.
    std::shared_ptr<Frm_CP01> Registro(const QString& tramite)
    {
        EntradaCP01 e;
        e.cmdId = cmd;
        e.contribuyente = QStringLiteral("PEREZ JUAN");
        e.menuCP01Id = QString::number(cp01);
        e.personas = 0;
        e.tramiteElegido = tramite;
        Dlg::Guion apertura;
        auto f = std::make_shared<Frm_CP01>(e);
        f->show();
        f->Form_Activate();
        Tecleo::Quietud();
        return f;
    }
    // A store opening of the taxpayer's filing with its number, carried into every new filing.
    void Tienda(const QString& nombre, const QString& numero)
    {
        Insertar(QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre, Com_Activ_ComerNum) "
                                "VALUES (?, ?, ?)"),
                 {cp01, nombre, numero});
        Insertar(QStringLiteral("UPDATE Form_Cp01_Comercios SET Com_Com_ID = Com_ID"));
    }
};

// What the user starts, and what the test keeps open meanwhile.
struct Escritura {
    std::shared_ptr<void> ventanas;
    std::function<void()> escribir;
};

TEST_F(RevisadoAlEscribir, WhatAWriteReliesOnIsCheckedInsideItAndAChangeMeanwhileIsSaid)
{
    struct Caso {
        const char* nombre;
        std::function<Escritura(Dlg::Guion&)> abrir; // the window, as the user leaves it, and the write
        Paso paso;
        QString tabla;
        std::function<QString()> otro; // what the other program does at that step
        std::function<QString()> motivo; // what the window then says, last
        std::function<void()> comprobar; // nothing deleted or stored that the check refuses
    };
    qlonglong clave = 0; // the row the case acts on
    QStringList escrituras; // what the program began to write once the step came
    const Caso casos[] = {
        {"a filing deleted while another program deletes the taxpayer's other one",
         [&](Dlg::Guion& g) {
             clave = Insertar(
                 QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, "
                                "CP01_Contribuyente) VALUES (?, '5 - Alta/Baja Actividades', ?, 'PEREZ JUAN')"),
                 {cmd, QDate(2004, 11, 2)});
             auto menu = std::make_shared<Frm_CP01Menu>(cmd, QStringLiteral("PEREZ JUAN"));
             menu->Option1[6]->setChecked(true);
             menu->Cmd_Prox_Click();
             EXPECT_EQ(menu->CP01_ID->text(), QString::number(clave)); // the newest first
             // Another filing is left: the documents would move to it, so only one question.
             g.Boton(Dlg::vbYes);
             return Escritura{menu, [m = menu.get()] { QTest::mouseClick(m->Cmd_BorrarTramite, Qt::LeftButton); }};
         },
         Paso::Inicio, QString(), [&] { return QStringLiteral("DELETE FROM Form_Cp01 WHERE CP01_ID = %1").arg(cp01); },
         [] { return CP01::DocumentosCambiados(); },
         [&] {
             // Refused before its first delete, not undone after it.
             EXPECT_EQ(escrituras, QStringList());
             // The filing left, with the monthly return the other delete moved onto it.
             EXPECT_EQ(
                 Otro()
                     .Valor(QStringLiteral("SELECT group_concat(CP01_ID) FROM Form_Cp01 WHERE CMD_ID = %1").arg(cmd))
                     .toLongLong(),
                 clave);
             EXPECT_EQ(
                 Otro().Valor(QStringLiteral("SELECT CP01_ID FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid)).toLongLong(),
                 clave);
         }},
        {"a store another program deletes as it is deleted",
         [&](Dlg::Guion& g) {
             Tienda(QStringLiteral("ALFA"), QStringLiteral("5"));
             auto f = Registro(QStringLiteral("4 - Apertura Comercio"));
             clave = f->Com_ID->text().toLongLong();
             EXPECT_GT(clave, 0);
             g.Boton(Dlg::vbYes);
             return Escritura{f, [v = f.get()] { QTest::mouseClick(v->Cmd_Com_Borrar, Qt::LeftButton); }};
         },
         Paso::Inicio, QString(),
         [&] { return QStringLiteral("DELETE FROM Form_Cp01_Comercios WHERE Com_ID = %1").arg(clave); },
         [] { return CP01::ComercioBorrado(); }, [] {}},
        {"a store saved under a number another program takes meanwhile",
         [&](Dlg::Guion&) {
             auto f = Registro(QStringLiteral("4 - Apertura Comercio"));
             QTest::mouseClick(f->Cmd_Com_Nuevo, Qt::LeftButton);
             const int campos[] = {3, 1, 2, 5, 6, 12, 14};
             const char* valores[] = {"MEDIO", "9", "01/11/2004", "MENDOZA", "900", "TAFI", "4103"};
             for (int i = 0; i < 7; ++i)
                 f->findChild<QLineEdit*>(PaginasCP01::NombreControl(PaginasCP01::ControlComercio(4, campos[i])))
                     ->setText(QString::fromLatin1(valores[i]));
             const QStringList fila = {"523110", "COMERCIO", "1,5", "2", "25,5", "02/11/2004", "", "0"};
             for (int c = 0; c < fila.size(); ++c) f->ArrayAperturas.SetValue(0, c, fila[c]);
             f->TDBGrid4->ReBind();
             return Escritura{f, [v = f.get()] { QTest::mouseClick(v->Cmd_Com_Guardar, Qt::LeftButton); }};
         },
         Paso::Inicio, QString(),
         [&] {
             return QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre, Com_Activ_ComerNum) "
                                   "VALUES (%1, 'OTRO', '9')")
                 .arg(cp01);
         },
         [] {
             return QStringLiteral("Error al guardar los datos del comercio...\r\nEste número de comercio ya "
                                   "existe...\r\n\r\nNo se guardó ningún dato del comercio...");
         },
         [&] {
             EXPECT_EQ(
                 Otro().Contar(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Com_Activ_Nombre = 'MEDIO'")), 0);
             EXPECT_EQ(Otro().Contar(QStringLiteral("Form_Cp01_Com_Act"), QStringLiteral("Act_Codigo = '523110'")), 0);
         }},
        {"a new filing saved after another program stored a Cese",
         [&](Dlg::Guion&) {
             auto f = Registro(QStringLiteral("5 - Alta/Baja Actividades"));
             return Escritura{f, [v = f.get()] { QTest::mouseClick(v->Guardar, Qt::LeftButton); }};
         },
         Paso::Inicio, QString(),
         [&] {
             return QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_Contribuyente) "
                                   "VALUES (%1, '6 - Cese Total', julianday('2004-11-05') - 2415018.5, 'PEREZ JUAN')")
                 .arg(cmd);
         },
         [] {
             return QStringLiteral("Sólo se acepta el trámite Reinscripción luego de un Cese...\r\n\r\nNo se "
                                   "guardó ningún dato del formulario...");
         },
         [&] {
             // Refused before the filing's write began, not undone after it.
             EXPECT_EQ(escrituras, QStringList());
             // The taxpayer's filing and the other program's Cese, no more.
             EXPECT_EQ(Otro().Valor(QStringLiteral("SELECT group_concat(substr(CP01_Tramite, 1, 1)) FROM Form_Cp01 "
                                                   "WHERE CMD_ID = %1")
                                        .arg(cmd)),
                       QVariant(QStringLiteral("1,6")));
         }},
        {"an annual return another program deletes as it is deleted",
         [&](Dlg::Guion& g) {
             clave = Insertar(QStringLiteral("INSERT INTO CP02 (CP01_ID, Cp02_Periodo, Cp02_Tramite) VALUES (?, 2003, "
                                             "'Original')"),
                              {cp01});
             auto f = std::make_shared<Frm_CP02>(
                 EntradaCP02{QString::number(cmd), QStringLiteral("  PEREZ JUAN"), QString::number(cp01)});
             f->show();
             Tecleo::Quietud();
             EXPECT_EQ(f->CP02_ID->text(), QString::number(clave));
             g.Boton(Dlg::vbYes);
             return Escritura{f, [v = f.get()] { QTest::mouseClick(v->Cmd_Borrar, Qt::LeftButton); }};
         },
         Paso::Inicio, QStringLiteral("CP02"),
         [&] { return QStringLiteral("DELETE FROM CP02 WHERE CP02_ID = %1").arg(clave); },
         [] { return QStringLiteral("El período ya no está almacenado: otro programa lo borró..."); }, [] {}},
        {"an IB08 slip another program deletes as it is deleted",
         [&](Dlg::Guion& g) {
             clave = Insertar(QStringLiteral("INSERT INTO Form_IB08 (CP01_ID, IB08_FechaPago, IB08_Importe, "
                                             "IB08_Actualizacion, IB08_Interes, IB08_Total, IB08_PosFiscal) VALUES (?, "
                                             "?, 10, 0, 0, 10, '01/04')"),
                              {cp01, QDate(2004, 5, 1)});
             auto principal = std::shared_ptr<QWidget>(Principal());
             auto f = std::make_shared<Frm_IB08>(principal.get());
             EXPECT_TRUE(f->Form_Load());
             f->show();
             Tecleo::Quietud();
             EXPECT_EQ(f->IB08_ID->text(), QString::number(clave));
             g.Boton(Dlg::vbYes);
             auto ambas =
                 std::make_shared<std::pair<std::shared_ptr<QWidget>, std::shared_ptr<Frm_IB08>>>(principal, f);
             return Escritura{ambas, [v = f.get()] { QTest::mouseClick(v->Cmd_Borrar, Qt::LeftButton); }};
         },
         Paso::Inicio, QStringLiteral("Form_IB08"),
         [&] { return QStringLiteral("DELETE FROM Form_IB08 WHERE IB08_ID = %1").arg(clave); },
         [] { return Planes::RegistroBorrado(QStringLiteral("El pago")); }, [] {}},
    };
    // The plan windows' delete, on the instalment window and on the plans' list.
    const auto plan = [&] {
        return Insertar(
            QStringLiteral("INSERT INTO Form_PFP (CP01_ID, PFP_TipoForm, PFP_Tasa, PFP_FechaAprob, "
                           "PFP_FechaVtoCta2, PFP_ImporteDeuda, PFP_ImporteAnticipo, PFP_ImporteCuota, "
                           "PFP_NumPFP, PFP_CantCuotas) VALUES (?, 'PFP01', 2, ?, ?, 1000, 0, 100, 'PFP-1', 10)"),
            {cp01, QDate(2004, 8, 1), QDate(2004, 10, 1)});
    };
    const Caso planes[] = {
        {"a plan another program deletes as the instalment window deletes it",
         [&](Dlg::Guion& g) {
             clave = plan();
             auto principal = std::shared_ptr<QWidget>(Principal());
             auto f = std::make_shared<Frm_IB09>(principal.get());
             f->show();
             Tecleo::Quietud();
             EXPECT_EQ(f->PFP_ID->text(), QString::number(clave));
             g.Boton(Dlg::vbYes);
             auto ambas =
                 std::make_shared<std::pair<std::shared_ptr<QWidget>, std::shared_ptr<Frm_IB09>>>(principal, f);
             return Escritura{ambas, [v = f.get()] { QTest::mouseClick(v->Command4, Qt::LeftButton); }};
         },
         Paso::Inicio, QStringLiteral("Form_PFP"),
         [&] { return QStringLiteral("DELETE FROM Form_PFP WHERE PFP_ID = %1").arg(clave); },
         [] { return Planes::RegistroBorrado(QStringLiteral("El plan")); }, [] {}},
        {"a plan another program deletes as the plans' list deletes it",
         [&](Dlg::Guion& g) {
             clave = plan();
             auto principal = std::shared_ptr<QWidget>(Principal());
             auto f = std::make_shared<Frm_PFP>(principal.get());
             f->show();
             Tecleo::Quietud();
             g.Boton(Dlg::vbYes);
             auto ambas = std::make_shared<std::pair<std::shared_ptr<QWidget>, std::shared_ptr<Frm_PFP>>>(principal, f);
             return Escritura{ambas, [v = f.get()] { QTest::mouseClick(v->Command4, Qt::LeftButton); }};
         },
         Paso::Inicio, QStringLiteral("Form_PFP"),
         [&] { return QStringLiteral("DELETE FROM Form_PFP WHERE PFP_ID = %1").arg(clave); },
         [] { return Planes::RegistroBorrado(QStringLiteral("El plan")); }, [] {}},
    };
    std::vector<const Caso*> todos;
    for (const Caso& c : casos) todos.push_back(&c);
    for (const Caso& c : planes) todos.push_back(&c);
    for (const Caso* c : todos) {
        SCOPED_TRACE(c->nombre);
        // A taxpayer of its own for each case: the one before may have lost its rows.
        const SemillaVentanas::Contribuyente nuevo = SemillaVentanas::PerezJuan(D());
        cmd = nuevo.cmd;
        cp01 = nuevo.cp01;
        sid = SemillaVentanas::Mensual(D(), cp01);
        Dlg::Guion guion;
        const Escritura e = c->abrir(guion);
        {
            OtroProgramaEntre otro(D().Manejador(), base->Archivo(), c->paso, c->tabla, QString(), c->otro());
            e.escribir();
            Tecleo::Quietud();
            EXPECT_TRUE(otro.Llego());
            EXPECT_TRUE(otro.Hecho()) << otro.Error().toStdString();
            escrituras = otro.Escrituras();
        }
        const QStringList m = guion.Mensajes();
        EXPECT_EQ(m.value(m.size() - 1), c->motivo()) << m.join(QStringLiteral(" | ")).toStdString();
        c->comprobar();
    }
}

} // namespace
