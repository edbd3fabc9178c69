// The plan windows when one read of a click fails (another program takes the
// file at that read) and when another program deleted the plan or slip shown
// or asked for: the window keeps one whole record, says why once, and a
// deleted record is never left listed, chosen or stored again.
#include "helper_planes.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Regional.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/AbrirModulos.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"
#include "support/TomadoEntreLecturas.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <gtest/gtest.h>

using MotivoFalla::kBloqueo;

namespace {

void eventos()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

const QString kPlanBorrado = QStringLiteral("El plan ya no está almacenado: otro programa lo borró...");
const QString kPagoBorrado = QStringLiteral("El pago ya no está almacenado: otro programa lo borró...");

struct Lectura {
    const char* nombre;
    const char *tabla, *columna;
};

QString Lista(const QListWidget* l)
{
    QStringList t;
    for (int i = 0; i < l->count(); ++i)
        t << (i == l->currentRow() ? QStringLiteral("> ") : QStringLiteral("  ")) + l->item(i)->text();
    return t.join(QLatin1Char('\n'));
}

class LecturasPlanes : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2004, 4, 30));
        Sembrar();
    }
    // A taxpayer with two plans and two slips, each the newest last.
    void Sembrar()
    {
        AccesoDatos& datos = base->Datos();
        pagos.clear();
        cmd = Contribuyente(datos);
        cp01 =
            Registro(datos, cmd, QDate(2004, 1, 5), QStringLiteral("27-30456789/4"), QStringLiteral("902-654321/05"));
        anterior = Plan(datos, cp01, 6, QDate(2003, 3, 10), 100, 1, QStringLiteral("ANTERIOR"));
        nuevo = Plan(datos, cp01, 20, QDate(2004, 1, 15), 2500, 2.4, QStringLiteral("PFP-20"));
        for (const QDate& dia : {QDate(2004, 3, 1), QDate(2004, 4, 1)}) {
            ASSERT_EQ(datos.Ejecutar(QStringLiteral("INSERT INTO Form_IB08 (CP01_ID, IB08_FechaPago, IB08_Importe, "
                                                    "IB08_Actualizacion, IB08_Interes, IB08_Total, IB08_PosFiscal) "
                                                    "VALUES (?, ?, ?, 0, 0, ?, '01/04')"),
                                     QStringLiteral("OK"), {cp01, dia, dia.month() * 10, dia.month() * 10}),
                      QStringLiteral("OK"));
            pagos << datos.UltimaClave();
        }
        principal = Principal(cmd);
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    TomadoEntreLecturas Tomar(const char* tabla, const char* columna)
    {
        return TomadoEntreLecturas(base->Datos().Manejador(), base->Archivo(), QString::fromLatin1(tabla),
                                   QString::fromLatin1(columna));
    }
    std::unique_ptr<Frm_IB09> Cuotas()
    {
        auto w = std::make_unique<Frm_IB09>(principal.get());
        w->CP01_ID->setText(QString::number(cp01));
        w->show();
        eventos();
        return w;
    }
    std::unique_ptr<Frm_IB08> Pago()
    {
        auto w = std::make_unique<Frm_IB08>(principal.get());
        if (!w->Form_Load()) return nullptr;
        w->show();
        eventos();
        return w;
    }
    static void Elegir(QListWidget* l, qlonglong clave, const std::function<void()>& click)
    {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toLongLong() == clave) l->setCurrentRow(i);
        click();
    }
    static QString Vista(Frm_IB09& w)
    {
        return QStringList{w.PFP_ID->text(), CajasLigadas(w).join(QLatin1Char('|')), QString::number(w.Combo1->count()),
                           Lista(w.Lst_Planes)}
            .join(QLatin1Char('\n'));
    }
    static QString Vista(Frm_IB08& w)
    {
        return QStringList{w.IB08_ID->text(), CajasLigadas(w).join(QLatin1Char('|')), Lista(w.List1)}.join(
            QLatin1Char('\n'));
    }

public:
    Regional::Alcance perfil{Regional::Perfil{}};
    qlonglong cmd = 0, cp01 = 0, anterior = 0, nuevo = 0;
    QList<qlonglong> pagos;
    std::unique_ptr<QWidget> principal;
};

} // namespace

// Choosing a plan reads whether it is stored, its row and the taxpayer
// printed with it; choosing a slip, whether it is stored and its row. Each
// made to fail in turn leaves the plan or slip shown whole, still the
// list's choice, and says why once; the file free, the choice is taken.
TEST_F(LecturasPlanes, ChoosingAPlanOrASlipWhoseReadFailsKeepsTheOneShownWhole)
{
    Dlg::Guion guion;
    auto cuotas = Cuotas();
    auto pago = Pago();
    ASSERT_TRUE(pago);
    ASSERT_EQ(cuotas->PFP_ID->text(), QString::number(nuevo));
    ASSERT_EQ(pago->IB08_ID->text(), QString::number(pagos[1]));
    ASSERT_EQ(cuotas->Text1.at(1)->text(), QStringLiteral("GOMEZ ANA"));
    struct Caso {
        Lectura lectura;
        std::function<QString()> vista;
        std::function<void()> elegir;
    };
    const std::function<QString()> vistaCuotas = [&] { return Vista(*cuotas); };
    const std::function<QString()> vistaPago = [&] { return Vista(*pago); };
    const auto elegirPlan = [&] { Elegir(cuotas->Lst_Planes, anterior, [&] { cuotas->Lst_Planes_Click(); }); };
    const auto elegirPago = [&] { Elegir(pago->List1, pagos[0], [&] { pago->List1_Click(); }); };
    const Caso casos[] = {
        {{"plan: whether it is stored", "Form_PFP", "PFP_ID"}, vistaCuotas, elegirPlan},
        {{"plan: its row", "Form_PFP", "PFP_NumPFP"}, vistaCuotas, elegirPlan},
        {{"plan: its taxpayer", "Form_CP01", "CP01_Contribuyente"}, vistaCuotas, elegirPlan},
        {{"slip: whether it is stored", "Form_IB08", "IB08_ID"}, vistaPago, elegirPago},
        {{"slip: its row", "Form_IB08", "IB08_Total"}, vistaPago, elegirPago},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lectura.nombre);
        const QString antes = c.vista();
        guion.Olvidar();
        {
            TomadoEntreLecturas otro = Tomar(c.lectura.tabla, c.lectura.columna);
            c.elegir();
            EXPECT_TRUE(otro.Tomado());
        }
        EXPECT_EQ(c.vista(), antes);
        ASSERT_EQ(guion.Mensajes().size(), 1u) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(guion.Ultima().texto.endsWith(kBloqueo)) << guion.Ultima().texto.toStdString();
    }
    guion.Olvidar();
    elegirPlan();
    elegirPago();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cuotas->PFP_ID->text(), QString::number(anterior));
    EXPECT_EQ(cuotas->Text1.at(5)->text(), QStringLiteral("ANTERIOR"));
    EXPECT_EQ(pago->IB08_ID->text(), QString::number(pagos[0]));
}

// A plan or slip another program deleted, chosen from its list, or saved or
// deleted while shown: named as gone, no longer listed, nothing stored again
// or deleted in its name, and the window keeps what it showed.
TEST_F(LecturasPlanes, APlanOrSlipDeletedByAnotherProgramIsNamedAsGone)
{
    struct Caso {
        const char* nombre;
        QString tabla, columna, aviso;
        bool laMostrada; // the record deleted is the one shown (else the one chosen)
        bool pregunta; // the command asks first
        std::function<void(LecturasPlanes&, QWidget&)> hacer;
        std::function<QString(QWidget&)> vista, mostrada;
        std::function<QListWidget*(QWidget&)> lista;
    };
    const auto cajas = [](QWidget& w) { return CajasLigadas(w).join(QLatin1Char('|')); };
    const auto mostradaCuotas = [](QWidget& w) { return static_cast<Frm_IB09&>(w).PFP_ID->text(); };
    const auto mostradaPago = [](QWidget& w) { return static_cast<Frm_IB08&>(w).IB08_ID->text(); };
    const auto listaCuotas = [](QWidget& w) -> QListWidget* { return static_cast<Frm_IB09&>(w).Lst_Planes; };
    const auto listaPago = [](QWidget& w) -> QListWidget* { return static_cast<Frm_IB08&>(w).List1; };
    const Caso casos[] = {
        {"plan: choose", "Form_PFP", "PFP_ID", kPlanBorrado, false, false,
         [](LecturasPlanes& t, QWidget& w) {
             auto& c = static_cast<Frm_IB09&>(w);
             Elegir(c.Lst_Planes, t.anterior, [&] { c.Lst_Planes_Click(); });
         },
         cajas, mostradaCuotas, listaCuotas},
        {"plan: delete", "Form_PFP", "PFP_ID", kPlanBorrado, true, true,
         [](LecturasPlanes&, QWidget& w) { static_cast<Frm_IB09&>(w).Command4_Click(); }, cajas, mostradaCuotas,
         listaCuotas},
        {"slip: choose", "Form_IB08", "IB08_ID", kPagoBorrado, false, false,
         [](LecturasPlanes& t, QWidget& w) {
             auto& p = static_cast<Frm_IB08&>(w);
             Elegir(p.List1, t.pagos[0], [&] { p.List1_Click(); });
         },
         cajas, mostradaPago, listaPago},
        {"slip: save", "Form_IB08", "IB08_ID", kPagoBorrado, true, false,
         [](LecturasPlanes&, QWidget& w) { static_cast<Frm_IB08&>(w).Cmd_Guardar_Click(); }, cajas,
         mostradaPago, listaPago},
        {"slip: delete", "Form_IB08", "IB08_ID", kPagoBorrado, true, true,
         [](LecturasPlanes&, QWidget& w) { static_cast<Frm_IB08&>(w).Cmd_Borrar_Click(); }, cajas,
         mostradaPago, listaPago},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sembrar(); // records of a taxpayer of its own
        Dlg::Guion guion;
        std::unique_ptr<Ventana> w;
        qlonglong mostrada = 0, otra = 0;
        if (c.tabla == QLatin1String("Form_PFP")) {
            w = Cuotas();
            mostrada = nuevo;
            otra = anterior;
        } else {
            w = Pago();
            mostrada = pagos[1];
            otra = pagos[0];
        }
        ASSERT_TRUE(w);
        ASSERT_EQ(c.mostrada(*w), QString::number(mostrada));
        const QString antes = c.vista(*w);
        const qlonglong borrada = c.laMostrada ? mostrada : otra;
        ASSERT_TRUE(
            base->Crudo().Ejecutar(QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(c.tabla, c.columna).arg(borrada)));
        const qlonglong filas = base->Crudo().Contar(c.tabla);
        if (c.pregunta) guion.Boton(Dlg::vbYes);
        c.hacer(*this, *w);
        EXPECT_EQ(guion.Ultima().texto, c.aviso);
        EXPECT_EQ(base->Crudo().Contar(c.tabla), filas);
        EXPECT_EQ(c.mostrada(*w), QString::number(mostrada));
        EXPECT_EQ(c.vista(*w), antes);
        const QListWidget* l = c.lista(*w);
        for (int i = 0; i < l->count(); ++i) EXPECT_NE(l->item(i)->data(Qt::UserRole).toLongLong(), borrada);
    }
}

// After a delete that went through, a list that cannot be read again: the
// deleted plan or slip is listed and chosen nowhere, the others stay listed
// (the plans' grid, which cannot drop one row, is let go of as unread and
// read again by the next "Borrar"), and a slip's figures go with it.
TEST_F(LecturasPlanes, ADeleteWhoseListCannotBeReadAgainLeavesTheDeletedRecordNowhere)
{
    Dlg::Guion guion;
    const QString falla = Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), kBloqueo);
    {
        auto cuotas = Cuotas();
        guion.Boton(Dlg::vbYes);
        {
            TomadoEntreLecturas otro = Tomar("Form_PFP", "PFP_CantCuotas");
            cuotas->Command4_Click();
            EXPECT_TRUE(otro.Tomado());
        }
        EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 1);
        EXPECT_TRUE(cuotas->PFP_ID->text().isEmpty());
        ASSERT_EQ(cuotas->Lst_Planes->count(), 1);
        EXPECT_EQ(cuotas->Lst_Planes->item(0)->data(Qt::UserRole).toLongLong(), anterior);
        EXPECT_EQ(cuotas->Lst_Planes->currentRow(), -1);
        EXPECT_TRUE(FallaALaVista(*cuotas, falla));
    }
    {
        auto pago = Pago();
        ASSERT_TRUE(pago);
        guion.Olvidar();
        guion.Boton(Dlg::vbYes);
        {
            TomadoEntreLecturas otro = Tomar("Form_IB08", "IB08_FechaPago");
            pago->Cmd_Borrar_Click();
            EXPECT_TRUE(otro.Tomado());
        }
        EXPECT_EQ(base->Crudo().Contar("Form_IB08"), 1);
        EXPECT_TRUE(pago->IB08_ID->text().isEmpty());
        EXPECT_TRUE(pago->Numero.at(100)->text().isEmpty());
        ASSERT_EQ(pago->List1->count(), 1);
        EXPECT_EQ(pago->List1->currentRow(), -1);
        EXPECT_TRUE(FallaALaVista(*pago, falla));
        // Nothing of the deleted slip is left to store anew.
        pago->Cmd_Guardar_Click();
        EXPECT_EQ(base->Crudo().Contar("Form_IB08"), 1);
    }
    {
        Frm_PFP planes(principal.get());
        planes.show();
        eventos();
        ASSERT_EQ(planes.TDBGrid1->model()->rowCount(), 1);
        guion.Olvidar();
        guion.Boton(Dlg::vbYes);
        {
            TomadoEntreLecturas otro = Tomar("Form_PFP", "PFP_Tasa");
            planes.Command4_Click();
            EXPECT_TRUE(otro.Tomado());
        }
        EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 0);
        EXPECT_EQ(guion.Ultima().texto, falla);
        EXPECT_EQ(planes.TDBGrid1->model() ? planes.TDBGrid1->model()->rowCount() : 0, 0);
        // Read again first, the list is found empty: nothing is named.
        guion.Olvidar();
        planes.Command4_Click();
        EXPECT_FALSE(guion.Mensajes().join(QLatin1Char('|')).contains(QStringLiteral("Está seguro")))
            << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    }
}

// The plans' window: a plan another program deleted is named as gone when
// "Borrar" is answered Yes, and the list is read again without it.
TEST_F(LecturasPlanes, ThePlansWindowNamesADeletedPlanAsGone)
{
    Dlg::Guion guion;
    Frm_PFP planes(principal.get());
    planes.show();
    eventos();
    ASSERT_EQ(planes.TDBGrid1->model()->rowCount(), 2);
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Form_PFP WHERE PFP_ID = %1").arg(nuevo)));
    guion.Boton(Dlg::vbYes);
    planes.Command4_Click();
    EXPECT_EQ(guion.Ultima().texto, kPlanBorrado);
    EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 1);
    EXPECT_EQ(planes.TDBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(planes.Lista().Campo(QStringLiteral("PFP_ID")).toLongLong(), anterior);
}

// The registration row a plan window opens with (the taxpayer printed on the
// slip), deleted by another program or unread at opening: the window says
// so once, and the instalment slip is printed only from a read that found
// it (the print reads it again, or refuses with the cause: no page). The
// plans' window, its file held throughout, says the cause once.
TEST_F(LecturasPlanes, ARegistrationRowGoneOrUnreadAtOpeningIsSaidAndNeverPrintedEmpty)
{
    const QString gone =
        QStringLiteral("El formulario de inscripción CP01 ya no está almacenado: otro programa lo borró...");
    AccesoDatos& datos = base->Datos();
    // The taxpayer's latest registration row, the one the windows open with;
    // the plans hang on the older one.
    const qlonglong ultimo =
        Registro(datos, cmd, QDate(2004, 2, 5), QStringLiteral("27-30456789/4"), QStringLiteral("902-654321/05"));
    const auto vista = [](Frm_IB09& w) { return CajasLigadas(w).join(QLatin1Char('|')); };
    const auto imprimir = [&](Frm_IB09& w) {
        w.Combo1->setCurrentIndex(w.Combo1->findText(QStringLiteral("5")));
        emit w.Combo1->activated(w.Combo1->currentIndex());
        w.Cmd_Imprimir_Click();
        return w.VSPrinter1()->PageCount();
    };
    const auto conContribuyente = [](Frm_IB09& w) {
        const QStringList p = w.VSPrinter1()->Pagina(0).Textos();
        return p.count(QStringLiteral("GOMEZ ANA")) >= 2 && p.count(QStringLiteral("27-30456789/4")) >= 2;
    };
    {
        SCOPED_TRACE("deleted by another program");
        // Kept aside on the other program's connection, to be put back later.
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("CREATE TEMP TABLE Aparte AS SELECT * FROM Form_Cp01 WHERE CP01_ID = %1;"
                           "DELETE FROM Form_Cp01 WHERE CP01_ID = %1")
                .arg(ultimo)));
        Dlg::Guion guion;
        Frm_IB09 w(principal.get());
        w.CP01_ID->setText(QString::number(ultimo));
        w.show();
        eventos();
        EXPECT_EQ(guion.Mensajes(), QStringList{gone});
        EXPECT_EQ(w.PFP_ID->text(), QString::number(nuevo)); // the plan is shown, without a taxpayer
        EXPECT_EQ(w.CP01_ID->text(), QString::number(ultimo));
        EXPECT_TRUE(w.Text1.at(1)->text().isEmpty());
        guion.Olvidar();
        EXPECT_EQ(imprimir(w), 0);
        EXPECT_EQ(guion.Mensajes(), QStringList{gone});
        EXPECT_TRUE(w.Vista->isHidden());
        EXPECT_TRUE(w.NumeroFormulario.isEmpty());

        // The plans' window names the row as gone too, lists the plans, and
        // a plan entered there is not stored under another key.
        Frm_PFP planes(principal.get());
        planes.CP01_ID->setText(QString::number(ultimo));
        guion.Olvidar();
        planes.show();
        eventos();
        EXPECT_EQ(guion.Mensajes(), QStringList{gone});
        EXPECT_EQ(planes.TDBGrid1->model()->rowCount(), 2);
        planes.Command2_Click();
        planes.Text2->setText(QStringLiteral("PFP01"));
        planes.Salir_Click();
        EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 2);

        // The row back in the file: the print reads it and carries the taxpayer.
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 SELECT * FROM Aparte")));
        guion.Olvidar();
        EXPECT_EQ(imprimir(w), 2);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(conContribuyente(w));
    }
    {
        SCOPED_TRACE("no registration row named");
        Dlg::Guion guion;
        Frm_IB09 w(principal.get());
        w.show();
        eventos();
        EXPECT_EQ(imprimir(w), 0);
        EXPECT_EQ(guion.Mensajes(), QStringList{AbrirModulos::MotivoSinInscripcion()});
    }
    {
        SCOPED_TRACE("unread at opening");
        Dlg::Guion guion;
        Frm_IB09 w(principal.get());
        w.CP01_ID->setText(QString::number(ultimo));
        const QString antes = vista(w);
        {
            TomadoEntreLecturas otro = Tomar("Form_CP01", "CP01_Contribuyente");
            w.show();
            eventos();
            EXPECT_TRUE(otro.Tomado());
            ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(guion.Ultima().texto.endsWith(kBloqueo)) << guion.Ultima().texto.toStdString();
            EXPECT_EQ(vista(w), antes);
            guion.Olvidar();
            EXPECT_EQ(imprimir(w), 0);
            ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(guion.Ultima().texto.endsWith(kBloqueo)) << guion.Ultima().texto.toStdString();
            EXPECT_TRUE(w.Vista->isHidden());
        }
        // The file free, the plan chosen: its slip names the taxpayer.
        guion.Olvidar();
        Elegir(w.Lst_Planes, nuevo, [&] { w.Lst_Planes_Click(); });
        EXPECT_EQ(imprimir(w), 2);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(conContribuyente(w));

        // The plans' window with the whole file held: its list and its
        // registration row unread, the cause said once.
        Frm_PFP planes(principal.get());
        guion.Olvidar();
        const int plazo = EsperaDatos::Plazo(datos.Manejador());
        EsperaDatos::FijarPlazo(datos.Manejador(), 300);
        {
            BloqueoExterno otro(base->Archivo(), true);
            ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
            planes.show();
            eventos();
        }
        EsperaDatos::FijarPlazo(datos.Manejador(), plazo);
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), kBloqueo)});
    }
}
