// The monthly return and its registers when a read fails between two, or
// after a write, or when another program deleted the record: the window
// keeps the record it shows whole (its filing, its boxes, its lines, its
// list), says why once, and the next save, delete or choice acts only on
// the record shown.
#include "helper_mensual.h"
#include "monthly/CalculoSid3.h"
#include "monthly/DatosSid3.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/NuevoTramite.h"
#include "monthly/PanelImportacion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/MaskEdBox.h"
#include "platform/VistaImpresion.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"
#include "support/Modal.h"
#include "support/OtroProgramaEntre.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"
#include "support/TomadoEntreLecturas.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPrinter>
#include <QRegularExpression>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace CalculoSid3;

namespace {

const QString kBorrada = QStringLiteral("La declaración ya no está guardada: otro programa la borró...");
const QString kRegistroBorrado = QStringLiteral("El registro ya no está guardado: otro programa lo borró...");

// Two filings of one taxpayer, each with a stored return of its own: the
// window opens on the newer return (10/2003, filing "PEREZ NUEVO"), the
// other (9/2003, "PEREZ VIEJO") is the list's second item.
class LecturasSid3 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        // The index history ends with the month of the file's making.
        Entorno::FijarHoy(QDate(2003, 11, 20));
        ConBaseTemporal::SetUp();
        AccesoDatos& d = base->Datos();
        const Mensual::DosTramites t = Mensual::CrearDosTramites(d);
        cmd = t.cmd;
        viejo = t.viejo;
        nuevo = t.nuevo;
        s1 = t.s1;
        s2 = t.s2;
        BloqueoExterno::AcortarEspera(d.Manejador());
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    std::unique_ptr<Frm_SID3> abrir()
    {
        auto f = Mensual::Ventana(cmd, nuevo);
        f->show();
        f->activateWindow();
        Tecleo::Quietud();
        return f;
    }
    // Another program takes the file at the first statement that reads tabla.columna.
    std::unique_ptr<TomadoEntreLecturas> tomar(const char* tabla, const char* columna)
    {
        return std::make_unique<TomadoEntreLecturas>(base->Datos().Manejador(), base->Archivo(),
                                                     QString::fromLatin1(tabla), QString::fromLatin1(columna));
    }
    // What the window shows of its return: keys, every bound box, the
    // grid's codes, the list's items and its choice.
    static QString Estado(const Frm_SID3& f)
    {
        QStringList t{QStringLiteral("Sid_ID=") + f.Sid_ID->text(), QStringLiteral("CP01_ID=") + f.CP01_ID->text()};
        t << CajasLigadas(f);
        QStringList codigos;
        for (int r = 0; r < kFilas; ++r) codigos << Texto(f.ArrayActividades.Value(r, ColCodigo));
        t << QStringLiteral("lineas=") + codigos.join(QLatin1Char(','));
        for (int i = 0; i < f.Lst_Periodos->count(); ++i)
            t << QStringLiteral("item=") + f.Lst_Periodos->item(i)->data(Qt::UserRole).toString() + QLatin1Char(' ') +
                    f.Lst_Periodos->item(i)->text();
        t << QStringLiteral("elegido=") + QString::number(f.Lst_Periodos->currentRow());
        return t.join(QLatin1Char('\n'));
    }
    qlonglong filing(qlonglong sid)
    {
        return base->Crudo()
            .Valor(QStringLiteral("Select CP01_ID from Form_Sid3 where Sid_ID = %1").arg(sid))
            .toLongLong();
    }
    QString lineas(qlonglong sid)
    {
        QStringList l;
        for (const QVariantList& f :
             base->Crudo().Filas(QStringLiteral("Select SidAct_Codigo from Form_Sid3_Act where Sid_ID = %1").arg(sid)))
            l << f.value(0).toString();
        return l.join(QLatin1Char(','));
    }
    // What the file holds of the two returns: each one's filing and lines.
    void sinMover()
    {
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3")), 2);
        EXPECT_EQ(filing(s1), viejo);
        EXPECT_EQ(filing(s2), nuevo);
        EXPECT_EQ(lineas(s1), QStringLiteral("100001"));
        EXPECT_EQ(lineas(s2), QStringLiteral("100002"));
    }
    // An activity in force and the previous year's annual return, which a new period asks for.
    void ParaUnPeriodoNuevo()
    {
        Mensual::Linea l;
        l.codigo = QStringLiteral("100002");
        l.denominacion = QStringLiteral("BAZAR");
        Mensual::Actividad(base->Datos(), nuevo, l);
        const qlonglong cp02 = Mensual::AnualCP02(base->Datos(), nuevo, 2002, 1);
        Mensual::LineaCP02(base->Datos(), cp02, QStringLiteral("100002"), QStringLiteral("Com1:BAZAR"), 1);
    }
    // The new-period dialog answered with the Rectificativa of 10/2003, or cancelled.
    static void NuevoPeriodoAlAbrirse(bool aceptar, std::function<void()> antes = {})
    {
        AlAbrirseModal(QStringLiteral("NuevoTramite"), [aceptar, antes](QWidget* v) {
            auto* d = static_cast<NuevoTramite*>(v);
            if (antes) antes();
            if (!aceptar) {
                d->reject();
                return;
            }
            d->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(1);
            d->Salir_Click();
            if (d->isVisible()) d->Command1_Click();
        });
    }

    qlonglong cmd = 0, viejo = 0, nuevo = 0, s1 = 0, s2 = 0;
};

// A return chosen while one of its reads fails is not taken in part: the
// return shown keeps its filing's header, its key, its boxes and lines, and
// its item stays chosen. The file free again, "Guardar" stores it on its own
// filing with its own lines, and the other return loads whole.
TEST_F(LecturasSid3, AReturnChosenWhileOneOfItsReadsFailsIsNotTakenInPart)
{
    struct Lectura {
        const char* que;
        const char* tabla;
        const char* columna;
    };
    const Lectura lecturas[] = {
        {"whether it is still stored", "Form_Sid3", "Sid_ID"},
        {"its lines", "Form_Sid3_Act", "SidAct_Codigo"},
        {"its filing's header", "Form_Cp01", "CP01_Contribuyente"},
        {"its row", "Form_Sid3", "Sid_Mes"},
    };
    Dlg::Guion guion;
    auto f = abrir();
    ASSERT_EQ(f->Sid_ID->text().toLongLong(), s2);
    ASSERT_EQ(f->Text1(0)->text(), QStringLiteral("PEREZ NUEVO"));
    for (const Lectura& l : lecturas) {
        SCOPED_TRACE(l.que);
        const QString antes = Estado(*f);
        guion.Olvidar();
        {
            auto falla = tomar(l.tabla, l.columna);
            Tecleo::Elegir(f->Lst_Periodos, 1);
            EXPECT_TRUE(falla->Tomado());
        }
        EXPECT_EQ(Estado(*f).toStdString(), antes.toStdString());
        EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("PEREZ NUEVO"));
        ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(guion.Mensajes()[0].contains(MotivoFalla::kBloqueo)) << guion.Mensajes()[0].toStdString();

        guion.Olvidar();
        f->Cmd_Guardar->click();
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s2);
        sinMover();
        Tecleo::Elegir(f->Lst_Periodos, 1);
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s1);
        EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("PEREZ VIEJO"));
        EXPECT_EQ(f->CP01_ID->text().toLongLong(), viejo);
        EXPECT_EQ(Texto(f->ArrayActividades.Value(0, ColCodigo)), QStringLiteral("100001"));
        Tecleo::Elegir(f->Lst_Periodos, 0);
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s2);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    }
}

// A return another program deleted is named gone when it is chosen, saved or
// deleted: chosen, it leaves the list and the return shown stays; saved, it
// is not stored again under a new key and the window keeps what was typed;
// deleted, it leaves the window and the list.
TEST_F(LecturasSid3, AReturnAnotherProgramDeletedIsNamedGone)
{
    Dlg::Guion guion;
    auto f = abrir();
    SqliteCrudo& c = base->Crudo();

    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Form_Sid3 where Sid_ID = %1").arg(s1)));
    QString antes = Estado(*f);
    Tecleo::Elegir(f->Lst_Periodos, 1);
    EXPECT_EQ(guion.Mensajes(), QStringList{kBorrada});
    antes.remove(QRegularExpression(QStringLiteral("\nitem=%1 [^\n]*").arg(s1)));
    EXPECT_EQ(Estado(*f).toStdString(), antes.toStdString());
    EXPECT_EQ(f->Lst_Periodos->count(), 1);

    guion.Olvidar();
    f->vsIndexTab1->setCurrentIndex(2);
    Tecleo::Teclear(f->ImporteDepositado, QStringLiteral("123,45"));
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Form_Sid3 where Sid_ID = %1").arg(s2)));
    // A save first copies the filing's numbers into the return's own boxes.
    f->Txt_IB->setText(f->Text1(1)->text());
    f->Txt_Cuit->setText(f->Text1(2)->text());
    antes = Estado(*f);
    f->Cmd_Guardar->click();
    EXPECT_EQ(guion.Mensajes(), QStringList{kBorrada});
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3")), 0);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3_Act")), 0); // its lines went with it, and stay gone
    EXPECT_EQ(Estado(*f).toStdString(), antes.toStdString());

    guion.Olvidar();
    guion.Boton(Dlg::vbYes);
    f->Cmb_Borrar->click();
    ASSERT_EQ(guion.Mensajes().size(), 2);
    EXPECT_EQ(guion.Mensajes()[1], kBorrada);
    EXPECT_EQ(f->Lst_Periodos->count(), 0);
    EXPECT_TRUE(f->Sid_ID->text().isEmpty());
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3")), 0);
}

// A return another program deletes while the window reads it, after its
// lines were read as none and before its header, is named gone as one deleted
// before the choice: it leaves the list and the return shown keeps its boxes.
TEST_F(LecturasSid3, AReturnDeletedWhileItIsReadIsNamedGone)
{
    Dlg::Guion guion;
    auto f = abrir();
    QString antes = Estado(*f);
    {
        OtroProgramaEntre otro(base->Datos().Manejador(), base->Archivo(), OtroProgramaEntre::Paso::Lectura,
                               QStringLiteral("Form_Sid3_Act"), QStringLiteral("SidAct_Codigo"),
                               QStringLiteral("Delete from Form_Sid3 where Sid_ID = %1").arg(s1));
        Tecleo::Elegir(f->Lst_Periodos, 1);
        ASSERT_TRUE(otro.Hecho()) << otro.Error().toStdString();
    }
    EXPECT_EQ(guion.Mensajes(), QStringList{kBorrada});
    antes.remove(QRegularExpression(QStringLiteral("\nitem=%1 [^\n]*").arg(s1)));
    EXPECT_EQ(Estado(*f).toStdString(), antes.toStdString());
    EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("PEREZ NUEVO"));
}

// After a write that went through, a refresh that fails (the list's read, or
// the read of the return the list chooses first) keeps what the write knows:
// a saved return stays shown and listed under its key (its temporary items
// gone), a deleted one leaves the list and the window with none chosen, a
// cancelled new period chooses none over the emptied window. The cause is
// said once; the next choice and save act on the record shown only.
TEST_F(LecturasSid3, AfterAWriteAListThatCannotBeReadKeepsWhatTheWriteKnows)
{
    auto crudo = [&]() -> SqliteCrudo& { return base->Crudo(); };
    struct Caso {
        const char* nombre;
        std::function<void(Frm_SID3&, Dlg::Guion&)> escribir; // the write; the list's read fails after it
        std::function<void(Frm_SID3&, const QString& antes)> despues; // what the window shows then
        std::function<void(Frm_SID3&)> libre; // the file free: the next choice and save
        QString causaLineas = {}; // the cause when the write itself reads the lines, and stops there
    };
    struct Lectura {
        const char* que;
        const char* tabla;
        const char* columna;
        QString causa;
    };
    const Lectura lecturas[] = {
        {"the list", "CMD", "CMD_ID", QStringLiteral("Error al acceder a la base de datos...")},
        {"the first return's lines", "Form_Sid3_Act", "SidAct_Codigo", QStringLiteral("Error al cargar datos...")},
    };
    const Lectura* lectura = nullptr;
    std::unique_ptr<TomadoEntreLecturas> falla;
    auto tomarLista = [&] { falla = tomar(lectura->tabla, lectura->columna); };
    // A new period saved, listed and chosen under its own key only.
    auto nuevaElegida = [&](Frm_SID3& f) {
        ASSERT_EQ(crudo().Contar(QStringLiteral("Form_Sid3")), 3);
        const qlonglong nueva = crudo().Valor(QStringLiteral("Select max(Sid_ID) from Form_Sid3")).toLongLong();
        EXPECT_EQ(f.Sid_ID->text().toLongLong(), nueva);
        EXPECT_EQ(f.Txt_Tramite_Desc->text(), QStringLiteral("Rectificativa"));
        ASSERT_GE(f.Lst_Periodos->currentRow(), 0);
        EXPECT_EQ(f.Lst_Periodos->currentItem()->data(Qt::UserRole).toLongLong(), nueva);
        EXPECT_TRUE(f.Lst_Periodos->currentItem()->text().startsWith(QStringLiteral("10 / 2003 Rectificativa")));
        for (int i = 0; i < f.Lst_Periodos->count(); ++i)
            EXPECT_NE(f.Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong(), 0) << "a temporary item";
    };
    auto nuevaUnaVez = [&](Frm_SID3& f) {
        Tecleo::Elegir(f.Lst_Periodos, f.Lst_Periodos->currentRow());
        f.Cmd_Guardar->click();
        EXPECT_EQ(crudo().Contar(QStringLiteral("Form_Sid3")), 3);
        EXPECT_EQ(crudo().Contar(QStringLiteral("Form_Sid3"), QStringLiteral("Sid_Tramite_Descrip = 'Rectificativa'")),
                  1);
        EXPECT_EQ(f.Lst_Periodos->count(), 3);
    };
    const Caso casos[] = {
        {"Guardar",
         [&](Frm_SID3& f, Dlg::Guion&) {
             f.vsIndexTab1->setCurrentIndex(2);
             Tecleo::Teclear(f.ImporteDepositado, QStringLiteral("123,45"));
             tomarLista();
             f.Cmd_Guardar->click();
         },
         [&](Frm_SID3& f, const QString&) {
             EXPECT_EQ(f.Sid_ID->text().toLongLong(), s2);
             EXPECT_EQ(f.ImporteDepositado->text(), QStringLiteral("123,45"));
             EXPECT_EQ(f.Lst_Periodos->currentRow(), 0);
             EXPECT_EQ(f.Lst_Periodos->count(), 2);
             EXPECT_EQ(Texto(f.ArrayActividades.Value(0, ColCodigo)), QStringLiteral("100002"));
         },
         [&](Frm_SID3& f) {
             f.Cmd_Guardar->click();
             EXPECT_DOUBLE_EQ(
                 crudo()
                     .Valor(QStringLiteral("Select Sid_Importe_Pagado from Form_Sid3 where Sid_ID = %1").arg(s2))
                     .toDouble(),
                 123.45);
             sinMover();
         }},
        {"Borrar Per.",
         [&](Frm_SID3& f, Dlg::Guion& g) {
             g.Boton(Dlg::vbYes);
             tomarLista();
             f.Cmb_Borrar->click();
         },
         [&](Frm_SID3& f, const QString&) {
             ASSERT_EQ(f.Lst_Periodos->count(), 1);
             EXPECT_EQ(f.Lst_Periodos->item(0)->data(Qt::UserRole).toLongLong(), s1);
             EXPECT_EQ(f.Lst_Periodos->currentRow(), -1);
             EXPECT_TRUE(f.Sid_ID->text().isEmpty());
             EXPECT_TRUE(f.Txt_Tramite_Desc->text().isEmpty());
             EXPECT_TRUE(Texto(f.ArrayActividades.Value(0, ColCodigo)).isEmpty());
         },
         [&](Frm_SID3& f) {
             f.Cmd_Guardar->click(); // nothing shown: nothing stored
             EXPECT_EQ(crudo().Contar(QStringLiteral("Form_Sid3")), 1);
             Tecleo::Elegir(f.Lst_Periodos, 0);
             EXPECT_EQ(f.Sid_ID->text().toLongLong(), s1);
             EXPECT_EQ(f.Text1(0)->text(), QStringLiteral("PEREZ VIEJO"));
         }},
        {"a new period saved",
         [&](Frm_SID3& f, Dlg::Guion&) {
             NuevoPeriodoAlAbrirse(true);
             f.Cmb_NuevoPer->click();
             ASSERT_EQ(f.Lst_Periodos->count(), 2); // its two temporary items
             ASSERT_EQ(f.Txt_Tramite_Desc->text(), QStringLiteral("Rectificativa"));
             tomarLista();
             f.Cmd_Guardar->click();
         },
         [&](Frm_SID3& f, const QString&) { nuevaElegida(f); }, nuevaUnaVez},
        {"a new period saved by a press on a deduction box, its register closed",
         [&](Frm_SID3& f, Dlg::Guion&) {
             NuevoPeriodoAlAbrirse(true);
             f.Cmb_NuevoPer->click();
             ASSERT_EQ(f.Lst_Periodos->count(), 2);
             f.vsIndexTab1->setCurrentIndex(1);
             QApplication::setActiveWindow(&f);
             Tecleo::Quietud();
             AlAbrirseModal(QStringLiteral("Frm_Registraciones"), [&](QWidget* v) {
                 tomarLista();
                 static_cast<Frm_Registraciones*>(v)->Cmd_Aceptar->click();
             });
             QTest::mouseClick(f.Contrib(2), Qt::LeftButton);
             Tecleo::Quietud();
         },
         [&](Frm_SID3& f, const QString&) { nuevaElegida(f); }, nuevaUnaVez},
        {"Imprimir Formulario CP03",
         [&](Frm_SID3& f, Dlg::Guion& g) {
             MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
             QDir(base->Carpeta()).mkpath(QStringLiteral("Archivos"));
             Entorno::FijarRnd([] { return 0.25; });
             g.Impresora([this](QPrinter& p) {
                 p.setOutputFormat(QPrinter::PdfFormat);
                 p.setOutputFileName(base->Carpeta() + QStringLiteral("/salida.pdf"));
                 return true;
             });
             f.vsIndexTab1->setCurrentIndex(2);
             Tecleo::Teclear(f.ImporteDepositado, f.TotalContrib->text());
             tomarLista();
             f.Cmd_Imprimir->click();
         },
         [&](Frm_SID3& f, const QString& antes) {
             // Printed from the return shown, or not at all; either way it stays shown.
             const QStringList archivos =
                 QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList(QDir::Files, QDir::Name);
             EXPECT_EQ(archivos.size(), lectura == &lecturas[0] ? 1 : 0) << archivos.join(' ').toStdString();
             EXPECT_EQ(f.Sid_ID->text().toLongLong(), s2);
             EXPECT_EQ(f.Lst_Periodos->currentRow(), 0);
             EXPECT_EQ(Texto(f.ArrayActividades.Value(0, ColCodigo)), QStringLiteral("100002"));
             EXPECT_TRUE(antes.contains(QStringLiteral("CP01_Contribuyente=") + f.Text1(0)->text()));
         },
         [&](Frm_SID3& f) {
             f.Cmd_PreviewCancel()->click();
             f.Cmd_Guardar->click();
             sinMover();
             MiModulo::MiPath.clear();
             Entorno::FijarRnd({});
         },
         QStringLiteral("Error al imprimir el formulario, el documento fue descartado...")},
        {"a new period cancelled",
         [&](Frm_SID3& f, Dlg::Guion&) {
             NuevoPeriodoAlAbrirse(false, tomarLista);
             f.Cmb_NuevoPer->click();
         },
         [&](Frm_SID3& f, const QString& antes) {
             QStringList items;
             for (int i = 0; i < f.Lst_Periodos->count(); ++i) items << f.Lst_Periodos->item(i)->text();
             EXPECT_TRUE(antes.contains(items.value(0))) << antes.toStdString();
             EXPECT_TRUE(antes.contains(items.value(1))) << antes.toStdString();
             EXPECT_EQ(f.Lst_Periodos->count(), 2);
             EXPECT_EQ(f.Lst_Periodos->currentRow(), -1);
             EXPECT_TRUE(f.Sid_ID->text().isEmpty());
         },
         [&](Frm_SID3& f) {
             Tecleo::Elegir(f.Lst_Periodos, 1);
             EXPECT_EQ(f.Sid_ID->text().toLongLong(), s1);
             EXPECT_EQ(f.CP01_ID->text().toLongLong(), viejo);
             f.Cmd_Guardar->click();
             sinMover();
         }},
    };
    for (const Lectura& l : lecturas)
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.nombre);
            SCOPED_TRACE(l.que);
            lectura = &l;
            ConBaseTemporal::TearDown();
            SetUp();
            ParaUnPeriodoNuevo();
            Dlg::Guion guion;
            auto f = abrir();
            ASSERT_EQ(f->Sid_ID->text().toLongLong(), s2);
            const QString antes = Estado(*f);
            guion.Olvidar();
            caso.escribir(*f, guion);
            ASSERT_TRUE(falla && falla->Tomado());
            falla.reset();
            const QStringList dichos = guion.Mensajes();
            ASSERT_FALSE(dichos.isEmpty());
            // The refresh's cause, once, and no other box after it.
            const QString causa = &l == &lecturas[1] && !caso.causaLineas.isEmpty() ? caso.causaLineas : l.causa;
            EXPECT_EQ(dichos.last(), causa + QStringLiteral("\r\n") + MotivoFalla::kBloqueo);
            EXPECT_EQ(dichos.count(dichos.last()), 1) << dichos.join(QStringLiteral(" | ")).toStdString();
            caso.despues(*f, antes);
            guion.Olvidar();
            caso.libre(*f);
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
            f.reset();
        }
}

// "Nuevo Per." whose registration header cannot be read gives up nothing of
// the return shown and opens no new period: it would be filed under numbers
// never read.
TEST_F(LecturasSid3, ANewPeriodWhoseHeaderCannotBeReadStartsNot)
{
    ParaUnPeriodoNuevo();
    Dlg::Guion guion;
    auto f = abrir();
    const QString antes = Estado(*f);
    // A dialog that opens is seen, and closed, by a watch that ends with the test.
    bool abierto = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == QLatin1String("NuevoTramite")) {
            abierto = true;
            static_cast<QDialog*>(w)->reject();
        }
    });
    vigia.start(5);
    {
        auto falla = tomar("Form_Cp01", "CP01_Contribuyente");
        f->Cmb_NuevoPer->click();
        EXPECT_TRUE(falla->Tomado());
    }
    EXPECT_FALSE(abierto);
    EXPECT_EQ(Estado(*f).toStdString(), antes.toStdString());
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(guion.Mensajes()[0].contains(MotivoFalla::kBloqueo));
}

// The index range could not be read when the window opened: a return saved
// later is checked against the range read again, not against none.
TEST_F(LecturasSid3, AnIndexRangeUnreadAtTheOpeningIsReadAgainForAReturn)
{
    ParaUnPeriodoNuevo();
    Dlg::Guion guion;
    std::unique_ptr<Frm_SID3> f;
    {
        auto falla = tomar("Indices", "Fecha");
        f = Mensual::Ventana(cmd, nuevo);
        EXPECT_TRUE(falla->Tomado());
    }
    f->show();
    f->activateWindow();
    Tecleo::Quietud();
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("Error al acceder a la base de datos...\r\n") + MotivoFalla::kBloqueo});
    guion.Olvidar();
    NuevoPeriodoAlAbrirse(true);
    f->Cmb_NuevoPer->click();
    f->Cmd_Guardar->click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(f->TasasIncompatibles);
    EXPECT_EQ(f->Txt_Tramite_Desc->text(), QStringLiteral("Rectificativa"));
    EXPECT_EQ(f->Sid_ID->text().toLongLong(),
              base->Crudo().Valor(QStringLiteral("Select max(Sid_ID) from Form_Sid3")).toLongLong());
    EXPECT_EQ(f->Lst_Periodos->count(), 3);
}

// A new period is accepted against the returns stored when its dialog
// closes; before its first "Guardar" another program stores the Anticipo of
// that period, or deletes the Anticipo a Rectificativa stands on. That save
// asks again, inside its own transaction: refused in the dialog's own words,
// nothing stored, the period still on screen as typed.
TEST_F(LecturasSid3, ANewPeriodIsCheckedAgainAgainstTheReturnsStoredWhenItIsSaved)
{
    struct Caso {
        const char* nombre;
        int tramite; // the kind's row in the dialog's list
        const char* mes;
        std::function<QString()> otro; // what the other program runs
        QString mensaje;
    };
    const Caso casos[] = {
        {"an Anticipo stored meanwhile", 0, "9",
         [&] {
             return QStringLiteral("INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes, Sid_Año, Sid_Tramite, "
                                   "Sid_Tramite_Descrip) VALUES (%1, 9, 2003, 4, 'Anticipo')")
                 .arg(nuevo);
         },
         QStringLiteral("Ud. ya tiene ingresado un anticipo para el período 9/2003...")},
        {"the Anticipo of a Rectificativa deleted meanwhile", 1, "10",
         [&] { return QStringLiteral("DELETE FROM Form_Sid3 WHERE Sid_ID = %1").arg(s2); },
         QStringLiteral("Ud. no tiene ingresado el anticipo para el período 10/2003\r\n"
                        "No puede realizar rectificativa en éstas condiciones...")},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ConBaseTemporal::TearDown();
        SetUp();
        ParaUnPeriodoNuevo();
        Dlg::Guion guion;
        auto f = abrir();
        AlAbrirseModal(QStringLiteral("NuevoTramite"), [&](QWidget* v) {
            v->findChild<QLineEdit*>(QStringLiteral("Tasa_1"))->setText(QString::fromLatin1(k.mes));
            auto* d = static_cast<NuevoTramite*>(v);
            d->List1->setCurrentRow(k.tramite);
            d->Salir_Click();
            if (d->isVisible()) d->Command1_Click();
        });
        f->Cmb_NuevoPer->click();
        ASSERT_EQ(f->Txt_Mes->text(), QString::fromLatin1(k.mes)) << guion.Mensajes().join('|').toStdString();
        ASSERT_TRUE(f->Sid_ID->text().isEmpty());
        SqliteCrudo& c = base->Crudo();
        ASSERT_TRUE(c.Ejecutar(k.otro())) << c.Error().toStdString();
        const qlonglong guardadas = c.Contar(QStringLiteral("Form_Sid3"));
        guion.Olvidar();
        f->Cmd_Guardar->click();
        EXPECT_EQ(guion.Mensajes(), QStringList{k.mensaje});
        EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3")), guardadas);
        EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3_Act"), QStringLiteral("Sid_ID > %1").arg(s2)), 0);
        EXPECT_TRUE(f->Sid_ID->text().isEmpty());
        EXPECT_EQ(f->Txt_Mes->text(), QString::fromLatin1(k.mes));
        f.reset();
    }
}

// ---- The registers -------------------------------------------------------------

class LecturasRegistros : public LecturasSid3 {
protected:
    std::unique_ptr<Frm_Registraciones> dialogo(const QString& tabla, qlonglong sid)
    {
        EntradaRegistros e{
            tabla, &monto, &cantidad, QString::number(sid), QStringLiteral("10"), QStringLiteral("2003")};
        auto r = std::make_unique<Frm_Registraciones>(e);
        r->show();
        r->activateWindow();
        Tecleo::Quietud();
        return r;
    }
    void filas(qlonglong sid, const QStringList& montos)
    {
        int dia = 0;
        for (const QString& m : montos) {
            ++dia;
            ASSERT_EQ(base->Datos().Ejecutar(
                          QStringLiteral("INSERT INTO Percepciones (Sid_ID, Per_Fecha, Per_Monto, Per_Concepto, "
                                         "Per_CUIT, Per_Mes, Per_Año) VALUES (?, ?, ?, ?, '30712345671', 10, 2003)"),
                          QStringLiteral("OK"),
                          {sid, QDate(2003, 10, dia), m.toDouble(), QStringLiteral("C%1").arg(dia)}),
                      QStringLiteral("OK"));
        }
    }
    QLineEdit monto;
    QLabel cantidad;
};

// An import took Percepciones from 3 rows (1.375,06) to 6 (2.750,12): the
// dialog hands back the stored totals however it is closed, with the import
// panel showing or not.
TEST_F(LecturasRegistros, ClosingAfterAnImportHandsBackTheStoredTotals)
{
    const QString archivo = base->Carpeta() + QStringLiteral("/registros.txt");
    {
        QFile a(archivo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        for (const char* m : {"458,35", "458,35", "458,36"})
            a.write(QByteArray("17/10/2003\tAJUSTE\t") + m + "\tAGENTE NORTE SRL\t30 71234567 1\r\n");
    }
    struct Cierre {
        const char* como;
        std::function<void(Frm_Registraciones&)> cerrar;
    };
    const Cierre cierres[] = {
        {"the window's close box, the panel showing", [](Frm_Registraciones& r) { r.close(); }},
        {"\"&Cerrar\" then \"&Salir\"",
         [](Frm_Registraciones& r) {
             r.vsImport->Command2->click();
             r.Cmd_Aceptar->click();
         }},
        {"\"&Cerrar\" then the close box",
         [](Frm_Registraciones& r) {
             r.vsImport->Command2->click();
             r.close();
         }},
    };
    for (const Cierre& c : cierres) {
        SCOPED_TRACE(c.como);
        const qlonglong sid = Mensual::Retorno(base->Datos(), nuevo, 10, 2003);
        filas(sid, {QStringLiteral("458.35"), QStringLiteral("458.35"), QStringLiteral("458.36")});
        Dlg::Guion guion;
        guion.Archivo(archivo);
        auto r = dialogo(QStringLiteral("Percepciones"), sid);
        ASSERT_EQ(r->Lab_MontoTotal->text(), QStringLiteral("1.375,06"));
        r->Importar->click();
        ASSERT_TRUE(r->vsImport->isVisible());
        r->vsImport->Com_IngresarDatos->click();
        ASSERT_EQ(base->Crudo().Contar(QStringLiteral("Percepciones"), QStringLiteral("Sid_ID = %1").arg(sid)), 6);
        c.cerrar(*r);
        Tecleo::Quietud();
        EXPECT_FALSE(r->isVisible());
        EXPECT_EQ(monto.text(), QStringLiteral("2.750,12"));
        EXPECT_EQ(cantidad.text(), QStringLiteral("6"));
    }
}

// A row deleted while the list cannot be read again leaves the list and the
// entry panel; the totals lose it; the rows left load and save as before, and
// closing hands back what is stored.
TEST_F(LecturasRegistros, ADeletedRowLeavesTheListThatCannotBeReadAgain)
{
    filas(s2, {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")});
    Dlg::Guion guion;
    auto r = dialogo(QStringLiteral("Percepciones"), s2);
    ASSERT_EQ(r->Lab_TotalRegistros->text(), QStringLiteral("3"));
    r->TDBGrid1->SetBookmark(1);
    ASSERT_EQ(r->Concepto->text(), QStringLiteral("C2"));
    const qlonglong borrada = r->Per_ID->text().toLongLong();
    guion.Boton(Dlg::vbYes);
    {
        auto falla = tomar("Percepciones", "Per_Monto");
        r->Borrar_Click();
        EXPECT_TRUE(falla->Tomado());
    }
    ASSERT_EQ(guion.Mensajes().size(), 3) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(guion.Mensajes()[1], QStringLiteral("Registro borrado..."));
    EXPECT_EQ(guion.Mensajes()[2],
              QStringLiteral("Error al acceder a la base de datos...\r\n") + MotivoFalla::kBloqueo);
    EXPECT_TRUE(r->TDBGrid1->isRowHidden(1));
    EXPECT_FALSE(r->TDBGrid1->isRowHidden(0));
    EXPECT_TRUE(r->Per_ID->text().isEmpty());
    EXPECT_TRUE(r->Concepto->text().isEmpty());
    EXPECT_EQ(r->Lab_TotalRegistros->text(), QStringLiteral("2"));
    EXPECT_EQ(r->Lab_MontoTotal->text(), QStringLiteral("40,00"));

    guion.Olvidar();
    r->TDBGrid1->SetBookmark(2);
    EXPECT_EQ(r->Concepto->text(), QStringLiteral("C3"));
    r->Concepto->setText(QStringLiteral("C3 BIS"));
    r->CUIT->setFocus();
    r->CUIT->SetText(QStringLiteral("30712345671"));
    r->Concepto->setFocus();
    r->Guardar_Click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Contar(QStringLiteral("Percepciones")), 2);
    EXPECT_EQ(c.Contar(QStringLiteral("Percepciones"), QStringLiteral("Per_ID = %1").arg(borrada)), 0);
    EXPECT_EQ(c.Contar(QStringLiteral("Percepciones"), QStringLiteral("Per_Concepto = 'C3 BIS'")), 1);
    r->Cmd_Aceptar->click();
    EXPECT_EQ(monto.text(), QStringLiteral("40,00"));
    EXPECT_EQ(cantidad.text(), QStringLiteral("2"));
}

// A click on the line of a row another program deleted (C2 of C1, C2, C3),
// with C1 in the entry panel, or with a new row being typed, deleted before
// the click or just as the click reads the row: named gone, the list is read
// again (C1, C3), and the line the list highlights is the row the panel holds
// (C1), or none: never the line that took the gone row's place, and never
// the gone row's key over empty boxes.
TEST_F(LecturasRegistros, AClickOnARowAnotherProgramDeletedHighlightsThePanelsRow)
{
    struct Caso {
        const char* nombre;
        int cargada; // the line loaded into the panel first; -1: "&Agregar"
        const char* panel;
        int resaltada; // the line highlighted afterwards; -1: none
        bool alLeerla; // deleted as the click's read of the row is prepared
    };
    for (const Caso& k : {Caso{"C1 in the panel", 0, "C1", 0, false}, Caso{"a new row in the panel", -1, "", -1, false},
                          Caso{"C1 in the panel, C2 deleted as it is read", 0, "C1", 0, true}}) {
        SCOPED_TRACE(k.nombre);
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("Delete from Percepciones")));
        filas(s2, {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300")});
        Dlg::Guion guion;
        auto r = dialogo(QStringLiteral("Percepciones"), s2);
        GrillaEnlazada* g = r->TDBGrid1;
        if (k.cargada >= 0)
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                              g->visualRect(g->model()->index(k.cargada, 1)).center());
        else
            r->Nuevo->click();
        Tecleo::Quietud();
        ASSERT_EQ(r->Concepto->text(), QString::fromLatin1(k.panel));
        const qlonglong mostrada = r->Per_ID->text().toLongLong();
        const auto borrarC2 = [&] {
            ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("Delete from Percepciones where Per_Concepto = 'C2'")));
        };
        std::unique_ptr<OtroProgramaEntre> otro;
        if (k.alLeerla)
            otro = std::make_unique<OtroProgramaEntre>(base->Datos().Manejador(), OtroProgramaEntre::Paso::Lectura,
                                                       borrarC2, QStringLiteral("Percepciones"),
                                                       QStringLiteral("Per_Concepto"));
        else
            borrarC2();
        guion.Olvidar();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
        Tecleo::Quietud();
        if (otro) {
            EXPECT_TRUE(otro->Hecho());
        }
        otro.reset();
        EXPECT_EQ(guion.Mensajes(), QStringList{kRegistroBorrado});
        EXPECT_EQ(r->Per_ID->text().toLongLong(), mostrada);
        ASSERT_EQ(g->model()->rowCount(), 2);
        EXPECT_EQ(g->model()->index(1, 1).data().toString(), QStringLiteral("C3"));
        EXPECT_EQ(r->Concepto->text(), QString::fromLatin1(k.panel));
        EXPECT_EQ(g->currentIndex().row(), k.resaltada);
        QList<int> resaltadas;
        for (const QModelIndex& i : g->selectionModel()->selectedRows()) resaltadas << i.row();
        EXPECT_EQ(resaltadas, k.resaltada < 0 ? QList<int>{} : QList<int>{k.resaltada});
    }
}

// Another program adds a row (30,00 to 10,00 and 20,00) as the list is read
// again (another order chosen): the count and the total beside the list are
// those of the rows it shows, and closing hands them back.
TEST_F(LecturasRegistros, TheCountAndTotalAreThoseOfTheRowsListed)
{
    filas(s2, {QStringLiteral("10"), QStringLiteral("20")});
    Dlg::Guion guion;
    auto r = dialogo(QStringLiteral("Percepciones"), s2);
    ASSERT_EQ(r->Lab_TotalRegistros->text(), QStringLiteral("2"));
    {
        OtroProgramaEntre otro(
            base->Datos().Manejador(), OtroProgramaEntre::Paso::Lectura,
            [&] {
                ASSERT_TRUE(base->Crudo().Ejecutar(
                    QStringLiteral("INSERT INTO Percepciones (Sid_ID, Per_Fecha, Per_Monto, Per_Concepto, Per_CUIT, "
                                   "Per_Mes, Per_Año) VALUES (%1, 37903, 30, 'C9', '30712345671', 10, 2003)")
                        .arg(s2)));
            },
            QStringLiteral("Percepciones"), QStringLiteral("Per_Concepto"));
        QTest::mouseClick(r->Option1[1], Qt::LeftButton);
        Tecleo::Quietud();
        EXPECT_TRUE(otro.Hecho());
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(r->TDBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(r->Lab_TotalRegistros->text(), QStringLiteral("3"));
    EXPECT_EQ(r->Lab_MontoTotal->text(), QStringLiteral("60,00"));
    r->Cmd_Aceptar->click();
    EXPECT_EQ(monto.text(), QStringLiteral("60,00"));
    EXPECT_EQ(cantidad.text(), QStringLiteral("3"));
}

// A return, or a register row, that another program deletes between what
// was read before and the write itself (up to the moment the write's
// transaction takes the file): the delete finds it gone and says so in the
// window's words, never as a delete this window made; a register row saved
// meanwhile is named gone as well, never stored again under a new key. The
// list and its totals are those of the rows stored.
TEST_F(LecturasRegistros, ARowAnotherProgramDeletesJustBeforeTheWriteIsNamedGone)
{
    SqliteCrudo& c = base->Crudo();
    {
        SCOPED_TRACE("Borrar Per.");
        Dlg::Guion guion;
        auto f = abrir();
        ASSERT_EQ(f->Sid_ID->text().toLongLong(), s2);
        guion.Boton(Dlg::vbYes);
        OtroProgramaEntre otro(
            base->Datos().Manejador(), OtroProgramaEntre::Paso::Inicio,
            [&] { ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM Form_Sid3 WHERE Sid_ID = %1").arg(s2))); });
        f->Cmb_Borrar->click();
        EXPECT_TRUE(otro.Hecho());
        ASSERT_EQ(guion.Mensajes().size(), 2) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_EQ(guion.Mensajes()[1], kBorrada);
        EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3")), 1);
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s1); // the list's other return, loaded
        EXPECT_EQ(f->Lst_Periodos->count(), 1);
    }
    struct Accion {
        const char* nombre;
        std::function<void(Frm_Registraciones&, Dlg::Guion&)> hacer;
        QString dicho; // the last message
    };
    const Accion acciones[] = {
        {"Borrar",
         [](Frm_Registraciones& r, Dlg::Guion& g) {
             g.Boton(Dlg::vbYes);
             r.Borrar_Click();
         },
         kRegistroBorrado},
        {"Guardar",
         [](Frm_Registraciones& r, Dlg::Guion&) {
             r.Concepto->setText(QStringLiteral("C2 BIS"));
             r.Guardar_Click();
         },
         kRegistroBorrado},
    };
    for (const Accion& a : acciones) {
        SCOPED_TRACE(a.nombre);
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Percepciones")));
        filas(s1, {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300")});
        Dlg::Guion guion;
        auto r = dialogo(QStringLiteral("Percepciones"), s1);
        r->TDBGrid1->SetBookmark(1);
        ASSERT_EQ(r->Concepto->text(), QStringLiteral("C2"));
        r->CUIT->setFocus();
        r->CUIT->SetText(QStringLiteral("30712345671"));
        r->Concepto->setFocus();
        guion.Olvidar();
        OtroProgramaEntre otro(
            base->Datos().Manejador(), OtroProgramaEntre::Paso::Inicio,
            [&] { ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM Percepciones WHERE Per_Concepto = 'C2'"))); });
        a.hacer(*r, guion);
        EXPECT_TRUE(otro.Hecho());
        ASSERT_FALSE(guion.Mensajes().isEmpty());
        EXPECT_EQ(guion.Mensajes().last(), a.dicho) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_FALSE(guion.Mensajes().contains(QStringLiteral("Registro borrado...")));
        EXPECT_EQ(c.Contar(QStringLiteral("Percepciones")), 2);
        EXPECT_EQ(c.Contar(QStringLiteral("Percepciones"), QStringLiteral("Per_Concepto like 'C2%'")), 0);
        EXPECT_EQ(r->Lab_TotalRegistros->text(), QStringLiteral("2"));
        EXPECT_EQ(r->Lab_MontoTotal->text(), QStringLiteral("400,00"));
        r->Cmd_Aceptar->click();
        EXPECT_EQ(monto.text(), QStringLiteral("400,00"));
        EXPECT_EQ(cantidad.text(), QStringLiteral("2"));
    }
}

// A register row another program deleted, met by choosing, saving or
// deleting it: named gone, it leaves the list, and the list and its totals
// are read again, so that "Salir" hands back, and CP03 stores, the totals of
// the rows stored (3 rows, 600,00, one deleted: 2 rows, 400,00). Each read of
// the action failing in turn: the check of the row (for a choice, the one
// read that finds and loads the row, whichever column fails; for a save or a
// delete, made inside its transaction, the file held as it begins) leaves it
// listed until the action is done again; a failed read again (the list, with its
// count and total) leaves the row out of the list and the totals to the
// closing's own read.
TEST_F(LecturasRegistros, ARowAnotherProgramDeletedLeavesTheListAndTheTotals)
{
    struct Accion {
        const char* nombre;
        bool cargada; // the gone row is in the entry panel before the action
        std::function<void(Frm_Registraciones&, Dlg::Guion&)> hacer;
    };
    const Accion acciones[] = {
        {"choose", false, [](Frm_Registraciones& r, Dlg::Guion&) { r.TDBGrid1->SetBookmark(1); }},
        {"save", true,
         [](Frm_Registraciones& r, Dlg::Guion&) {
             r.Concepto->setText(QStringLiteral("C2 BIS"));
             r.Guardar_Click();
         }},
        {"delete", true,
         [](Frm_Registraciones& r, Dlg::Guion& g) {
             g.Boton(Dlg::vbYes);
             r.Borrar_Click();
         }},
    };
    struct Falla {
        const char* lectura;
        const char* columna; // nullptr: none fails
    };
    const Falla fallas[] = {
        {"none", nullptr}, {"the row's check", "Per_ID"}, {"the totals", "Per_Monto"}, {"the list", "Per_Concepto"}};
    // The concepts the list shows, in its order.
    const auto listados = [](Frm_Registraciones& r) {
        QStringList t;
        for (int f = 0; f < r.TDBGrid1->model()->rowCount(); ++f)
            if (!r.TDBGrid1->isRowHidden(f)) t << r.TDBGrid1->model()->index(f, 1).data().toString();
        return t;
    };
    SqliteCrudo& c = base->Crudo();
    auto w = abrir();
    ASSERT_EQ(w->Sid_ID->text().toLongLong(), s2);
    for (const Accion& a : acciones)
        for (const Falla& falla : fallas) {
            SCOPED_TRACE(std::string(a.nombre) + ", failing: " + falla.lectura);
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Percepciones")));
            filas(s2, {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300")});
            Dlg::Guion guion;
            bool visto = false;
            AlAbrirseModal(QStringLiteral("Frm_Registraciones"), [&](QWidget* v) {
                auto& r = *qobject_cast<Frm_Registraciones*>(v);
                visto = true;
                r.activateWindow();
                Tecleo::Quietud();
                ASSERT_TRUE(QTest::qWaitFor([&] { return r.ListaActiva; }, Tecleo::kPlazo));
                ASSERT_EQ(r.Lab_MontoTotal->text(), QStringLiteral("600,00"));
                r.TDBGrid1->SetBookmark(a.cargada ? 1 : 2);
                const QString cargada = r.Per_ID->text();
                const qlonglong gone = c.Valor(QStringLiteral("Select Per_ID from Percepciones where "
                                                              "Per_Concepto = 'C2'"))
                                           .toLongLong();
                ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Percepciones where Per_ID = %1").arg(gone)));
                r.CUIT->setFocus();
                r.CUIT->SetText(QStringLiteral("30712345671"));
                r.Concepto->setFocus();
                guion.Olvidar();
                if (falla.columna) {
                    const bool alEscribir = std::string(falla.columna) == "Per_ID" && a.cargada;
                    auto otro = std::make_unique<TomadoEntreLecturas>(
                        base->Datos().Manejador(), base->Archivo(), QStringLiteral("Percepciones"),
                        QString::fromLatin1(falla.columna), 300,
                        alEscribir ? OtroProgramaEntre::Paso::Inicio : OtroProgramaEntre::Paso::Lectura);
                    a.hacer(r, guion);
                    EXPECT_TRUE(otro->Tomado());
                    const QStringList m = guion.Mensajes();
                    ASSERT_FALSE(m.isEmpty());
                    EXPECT_TRUE(m.last().endsWith(MotivoFalla::kBloqueo)) << m.join(" | ").toStdString();
                    const bool fila = std::string(falla.columna) == "Per_ID" || std::string(a.nombre) == "choose";
                    if (fila) {
                        // Not known gone: still listed, the totals as read, the panel as it was.
                        EXPECT_FALSE(m.contains(kRegistroBorrado)) << m.join(" | ").toStdString();
                        EXPECT_EQ(listados(r), (QStringList{"C1", "C2", "C3"}));
                        EXPECT_EQ(r.Per_ID->text(), cargada);
                        // Done again with the file free, as below.
                        otro.reset();
                        guion.Olvidar();
                        a.hacer(r, guion);
                    } else {
                        EXPECT_TRUE(m.contains(kRegistroBorrado)) << m.join(" | ").toStdString();
                        EXPECT_EQ(listados(r), (QStringList{"C1", "C3"}));
                    }
                } else {
                    a.hacer(r, guion);
                }
                if (!falla.columna || std::string(falla.columna) == "Per_ID" || std::string(a.nombre) == "choose") {
                    EXPECT_EQ(guion.Mensajes().filter(QStringLiteral("Error")), QStringList());
                    EXPECT_EQ(guion.Mensajes().last(), kRegistroBorrado);
                    EXPECT_EQ(listados(r), (QStringList{"C1", "C3"}));
                    EXPECT_EQ(r.Lab_TotalRegistros->text(), QStringLiteral("2"));
                    EXPECT_EQ(r.Lab_MontoTotal->text(), QStringLiteral("400,00"));
                }
                // The entry panel: the row shown stays (chosen), the typing
                // stays and is not stored again (saved), emptied (deleted);
                // no line of the list stands for the gone row.
                if (std::string(a.nombre) == "choose") {
                    EXPECT_EQ(r.Per_ID->text(), cargada);
                    EXPECT_EQ(r.Concepto->text(), QStringLiteral("C3"));
                    EXPECT_EQ(r.TDBGrid1->model()->index(r.TDBGrid1->Bookmark(), 1).data().toString(),
                              QStringLiteral("C3"));
                } else if (std::string(a.nombre) == "save") {
                    EXPECT_EQ(r.Per_ID->text(), cargada);
                    EXPECT_EQ(r.Concepto->text(), QStringLiteral("C2 BIS"));
                    EXPECT_EQ(r.TDBGrid1->Bookmark(), -1);
                } else {
                    EXPECT_TRUE(r.Per_ID->text().isEmpty());
                    EXPECT_TRUE(r.Concepto->text().isEmpty());
                }
                EXPECT_EQ(c.Contar(QStringLiteral("Percepciones")), 2);
                guion.Olvidar();
                r.Cmd_Aceptar->click();
            });
            w->CallRegistraciones(1);
            ASSERT_TRUE(visto);
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
            EXPECT_EQ(w->Contrib(1)->text(), QStringLiteral("400,00"));
            EXPECT_EQ(w->Label(1)->text(), QStringLiteral("Percepciones: cantidad = 2"));
            EXPECT_DOUBLE_EQ(
                c.Valor(QStringLiteral("Select Sid_Percepciones from Form_Sid3 where Sid_ID = %1").arg(s2)).toDouble(),
                400);
            EXPECT_EQ(c.Valor(QStringLiteral("Select Sid_Percepcion_NumReg from Form_Sid3 where Sid_ID = %1").arg(s2))
                          .toInt(),
                      2);
        }
}

} // namespace
