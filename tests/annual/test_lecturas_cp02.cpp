// The annual-return window when a read fails halfway through what a click
// does (another program takes the file at one chosen read), and when another
// program deleted the return it shows or is asked for: the window keeps one
// whole return, says why once, and the next save, print and delete act on
// that return only.
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "helper_impresion_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/OtroProgramaEntre.h"
#include "support/TomadoEntreLecturas.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <functional>
#include <optional>
#include <string>
#include <gtest/gtest.h>

using namespace CP02;
using MotivoFalla::kBloqueo;

namespace {

const QString kBorrado = QStringLiteral("El período ya no está almacenado: otro programa lo borró...");

class LecturasCP02 : public ConBaseTemporal {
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
        Contribuyente();
    }
    void TearDown() override
    {
        MiModulo::MiPath = anterior;
        Entorno::FijarRnd({});
        Entorno::FijarHoy(QDate());
        Modulos::Olvidar();
        ConBaseTemporal::TearDown();
    }
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& C() { return base->Crudo(); }

    // A taxpayer with one registration activity and three stored returns:
    // 2001 and 2002 with an activity line each (2001 with its months too),
    // 2003 without lines.
    void Contribuyente()
    {
        cmd = NuevoContribuyente(D());
        cp01 = NuevaInscripcion(D(), cmd, QDate(2004, 1, 10));
        NuevaActividad(D(), 1, cp01, QStringLiteral("11"), QStringLiteral("KIOSCO"), QDate(2001, 2, 1));
        d2001 = NuevaDeclaracion(D(), cp01, 2001, QStringLiteral("Original"));
        d2002 = NuevaDeclaracion(D(), cp01, 2002, QStringLiteral("Original"));
        d2003 = NuevaDeclaracion(D(), cp01, 2003, QStringLiteral("Original"));
        Linea(d2001, QStringLiteral("71"), QStringLiteral("Com1:DEL 2001"), 2);
        Linea(d2002, QStringLiteral("72"), QStringLiteral("Com1:DEL 2002"), 3);
        ASSERT_EQ(D().Ejecutar(QStringLiteral("INSERT INTO Cp02_AnticMin (CP02_ID, CPAM_Mes, CPAM_Retenciones) VALUES "
                                              "(%1, 'Ene', 10)")
                                   .arg(d2001),
                               QStringLiteral("OK")),
                  QStringLiteral("OK"));
        principal.Cmd_ID->setText(QString::number(cmd));
        principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    }
    void Linea(qlonglong d, const QString& codigo, const QString& actividad, int empleados)
    {
        ASSERT_EQ(D().Ejecutar(QStringLiteral("UPDATE CP02 SET Cp02_NumEmpleados = %1 WHERE CP02_ID = %2")
                                   .arg(empleados)
                                   .arg(d),
                               QStringLiteral("OK")),
                  QStringLiteral("OK"));
        ASSERT_EQ(D().Ejecutar(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, "
                                              "CPIA_Exento, CPIA_BaseImponible, CPIA_Alicuota, CPIA_NumEmp) VALUES "
                                              "(?, ?, ?, 0, 1000, 3, ?)"),
                               QStringLiteral("OK"), {d, codigo, actividad, empleados}),
                  QStringLiteral("OK"));
    }

    // What the window shows of its return: key, bound boxes, both grids,
    // the list and the item chosen in it.
    static QString Vista(Frm_CP02& f)
    {
        QStringList t{QStringLiteral("CP02_ID=") + f.CP02_ID->text()};
        t << CajasLigadas(f);
        for (const XArrayDB* a : {&f.TablaImpAnual, &f.TablaAnticipo})
            for (int r = a->LowerBound(1); r <= a->UpperBound(1); ++r) {
                QStringList fila;
                for (int c = a->LowerBound(2); c <= a->UpperBound(2); ++c) fila << a->Value(r, c).toString();
                t << fila.join(QLatin1Char('|'));
            }
        for (int i = 0; i < f.Cbox_Buscar->count(); ++i)
            t << (i == f.Cbox_Buscar->currentRow() ? QStringLiteral("> ") : QStringLiteral("  ")) +
                    f.Cbox_Buscar->item(i)->text();
        return t.join(QLatin1Char('\n'));
    }
    // The stored lines of a return, in their order.
    QString Lineas(qlonglong d)
    {
        return C()
                   .Valor(QStringLiteral("SELECT group_concat(CPIA_Codigo || ':' || CPIA_Actividad || ':' || "
                                         "ifnull(CPIA_NumEmp, ''), ';') FROM (SELECT * FROM Cp02_ImpAnual WHERE "
                                         "CP02_ID = %1 ORDER BY CPIA_ID)")
                              .arg(d))
                   .toString() +
            QStringLiteral(" / ") +
            C().Valor(QStringLiteral("SELECT group_concat(CPAM_Mes || ':' || ifnull(CPAM_Retenciones, ''), ';') FROM "
                                     "(SELECT * FROM Cp02_AnticMin WHERE CP02_ID = %1 ORDER BY CPAM_ID)")
                          .arg(d))
                .toString();
    }
    static void Elegir(Frm_CP02& f, qlonglong d)
    {
        for (int i = 0; i < f.Cbox_Buscar->count(); ++i)
            if (f.Cbox_Buscar->item(i)->data(Qt::UserRole).toLongLong() == d) f.Cbox_Buscar->setCurrentRow(i);
        f.Cbox_Buscar_Click();
    }
    TomadoEntreLecturas Tomar(const char* tabla, const char* columna)
    {
        return TomadoEntreLecturas(D().Manejador(), base->Archivo(), QString::fromLatin1(tabla),
                                   QString::fromLatin1(columna));
    }
    static void Impresora(Dlg::Guion& g)
    {
        g.Impresora([](QPrinter& p) {
            p.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
    }
    QStringList Archivos() const
    {
        return QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList({QStringLiteral("CP02_*")}, QDir::Files);
    }

    PrincipalCP02 principal;
    QString anterior;
    qlonglong cmd = 0, cp01 = 0, d2001 = 0, d2002 = 0, d2003 = 0;
};

struct Lectura {
    const char* nombre;
    const char *tabla, *columna;
};

const QString kNoAutorizada = QStringLiteral("La operación no está autorizada en la base de datos");

// Choosing a return reads whether it is still stored, its activity lines (or,
// without any, the registration's activities of its year), its months and its
// fields. Each made to fail in turn leaves the return shown whole, still the
// list's choice; the file free, "Guardar" stores that return over itself and
// leaves the others as they were.
TEST_F(LecturasCP02, ChoosingAReturnWhoseReadFailsKeepsTheOneShownWhole)
{
    struct Caso {
        Lectura lectura;
        qlonglong* elegida;
    };
    const Caso casos[] = {
        {{"whether it is stored", "CP02", "CP02_Periodo"}, &d2001},
        {{"its activity lines", "Cp02_ImpAnual", "CPIA_Codigo"}, &d2001},
        {{"its months", "Cp02_AnticMin", "CPAM_Mes"}, &d2001},
        {{"its fields", "CP02", "Cp02_NumEmpleados"}, &d2001},
        {{"the registration's activities", "Form_Cp01_Act", "Act_Codigo"}, &d2003},
    };
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Elegir(f, d2002);
        ASSERT_EQ(f.CP02_ID->text(), QString::number(d2002));
        ASSERT_EQ(f.TablaImpAnual.Value(0, ColCodigo).toString(), QStringLiteral("72"));
        const QString antes = Vista(f);
        const QString otras = Lineas(d2001) + Lineas(d2003);
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.lectura.nombre);
            guion.Olvidar();
            {
                TomadoEntreLecturas otro = Tomar(c.lectura.tabla, c.lectura.columna);
                Elegir(f, *c.elegida);
                EXPECT_TRUE(otro.Tomado());
            }
            EXPECT_EQ(Vista(f), antes);
            ASSERT_EQ(guion.Mensajes().size(), 1u) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(guion.Ultima().texto.endsWith(kBloqueo)) << guion.Ultima().texto.toStdString();
        }
        guion.Olvidar();
        f.Cmd_Guardar_Click();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f.CP02_ID->text(), QString::number(d2002));
        EXPECT_TRUE(Lineas(d2002).startsWith(QStringLiteral("72:Com1:DEL 2002:3 / "))) << Lineas(d2002).toStdString();
        EXPECT_EQ(Lineas(d2001) + Lineas(d2003), otras);
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 3);
        // The file free, the return asked for is taken.
        Elegir(f, d2001);
        EXPECT_EQ(f.CP02_ID->text(), QString::number(d2001));
        EXPECT_EQ(f.TablaImpAnual.Value(0, ColCodigo).toString(), QStringLiteral("71"));
        EXPECT_EQ(f.TablaAnticipo.Value(0, ColRetenciones).toString(), QStringLiteral("10"));
    }));
}

// A save that went through and then could not read its lines back keeps the
// grids as they were stored from, says why once, and stores them again
// unchanged at the next "Guardar".
TEST_F(LecturasCP02, ASaveWhoseReloadFailsKeepsWhatItStored)
{
    const Lectura lecturas[] = {
        {"activity lines", "Cp02_ImpAnual", "CPIA_Codigo"},
        {"months", "Cp02_AnticMin", "CPAM_Mes"},
    };
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Elegir(f, d2001);
        ASSERT_EQ(f.CP02_ID->text(), QString::number(d2001));
        f.Cmd_Guardar_Click();
        const QString antes = Vista(f), guardadas = Lineas(d2001);
        ASSERT_TRUE(guardadas.startsWith(QStringLiteral("71:Com1:DEL 2001:2 / "))) << guardadas.toStdString();
        for (const Lectura& l : lecturas) {
            SCOPED_TRACE(l.nombre);
            // The lines are read back before the save lets the file go: no
            // other program comes between the two.
            guion.Olvidar();
            {
                TomadoEntreLecturas otro = Tomar(l.tabla, l.columna);
                f.Cmd_Guardar_Click();
                EXPECT_FALSE(otro.Tomado());
            }
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(Vista(f), antes);
            // A read back that fails all the same keeps what was stored, and says why once.
            guion.Olvidar();
            {
                LecturaNegada negada(D().Manejador(), l.tabla, l.columna);
                f.Cmd_Guardar_Click();
                EXPECT_GT(negada.Negadas(), 0);
            }
            ASSERT_EQ(guion.Mensajes().size(), 1u) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(guion.Ultima().texto.endsWith(kNoAutorizada)) << guion.Ultima().texto.toStdString();
            EXPECT_EQ(Vista(f), antes);
            EXPECT_EQ(Lineas(d2001), guardadas);
        }
        guion.Olvidar();
        f.Cmd_Guardar_Click();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Lineas(d2001), guardadas);
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 3);
    }));
}

// A new return saved while its lines cannot be read back, or while the list
// cannot be read again: the save stands, the cause is said once, and the list
// names the new return under its key, as "Buscar" then lists it, chosen as
// after a list read (not at all).
TEST_F(LecturasCP02, ANewReturnSavedWithoutAReloadJoinsTheList)
{
    const Lectura lecturas[] = {
        {"activity lines", "Cp02_ImpAnual", "CPIA_Codigo"},
        {"months", "Cp02_AnticMin", "CPAM_Mes"},
        {"the list", "CMD", "CMD_ID"},
    };
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        int anio = 2004;
        for (const Lectura& l : lecturas) {
            SCOPED_TRACE(l.nombre);
            const qlonglong antes = C().Contar(QStringLiteral("CP02"));
            f.Cmd_Alta_Click();
            f.Entero(0)->setText(QString::number(anio));
            f.Cmd_AcepPeriodo_Click();
            f.NumEmpleados->setText(QStringLiteral("5"));
            f.TablaImpAnual.SetValue(0, ColNumEmp, QStringLiteral("1"));
            guion.Olvidar();
            // The lines are read back inside the save: they fail by a read
            // refused; the list, read after it, by the file taken meanwhile.
            const bool lista = QLatin1String(l.tabla) == QLatin1String("CMD");
            {
                std::optional<TomadoEntreLecturas> otro;
                std::optional<LecturaNegada> negada;
                if (lista)
                    otro.emplace(D().Manejador(), base->Archivo(), QString::fromLatin1(l.tabla),
                                 QString::fromLatin1(l.columna));
                else
                    negada.emplace(D().Manejador(), l.tabla, l.columna);
                f.Cmd_Guardar_Click();
                EXPECT_TRUE(lista ? otro->Tomado() : negada->Negadas() > 0);
            }
            ASSERT_EQ(guion.Mensajes().size(), 1u) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(guion.Ultima().texto.endsWith(lista ? kBloqueo : kNoAutorizada))
                << guion.Ultima().texto.toStdString();
            EXPECT_EQ(C().Contar(QStringLiteral("CP02")), antes + 1);
            const qlonglong nueva = f.CP02_ID->text().toLongLong();
            EXPECT_EQ(nueva, C().Valor(QStringLiteral("Select max(CP02_ID) from CP02")).toLongLong());
            ASSERT_EQ(f.Cbox_Buscar->count(), 1);
            EXPECT_EQ(f.Cbox_Buscar->item(0)->data(Qt::UserRole).toLongLong(), nueva);
            EXPECT_EQ(f.Cbox_Buscar->currentRow(), -1);
            const QString listada = f.Cbox_Buscar->item(0)->text();
            // As the list read from the file names it, first (the newest period).
            f.Cmb_Buscar_Click();
            ASSERT_GT(f.Cbox_Buscar->count(), 1);
            EXPECT_EQ(f.Cbox_Buscar->item(0)->data(Qt::UserRole).toLongLong(), nueva);
            EXPECT_EQ(f.Cbox_Buscar->item(0)->text(), listada);
            ++anio;
        }
    }));
}

// A return another program deleted: chosen from the list, saved or deleted
// while shown, it is named as gone; nothing is stored again under a new key,
// and the window keeps the return it showed.
TEST_F(LecturasCP02, AReturnDeletedByAnotherProgramIsNamedAsGone)
{
    struct Caso {
        const char* nombre;
        bool laMostrada; // the return deleted is the one shown (else the one chosen)
        std::function<void(Frm_CP02&, qlonglong)> hacer;
    };
    const Caso casos[] = {
        {"choose", false, [](Frm_CP02& f, qlonglong otra) { Elegir(f, otra); }},
        {"save", true, [](Frm_CP02& f, qlonglong) { f.Cmd_Guardar_Click(); }},
        {"delete", true, [](Frm_CP02& f, qlonglong) { f.Cmd_Borrar_Click(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Contribuyente(); // a taxpayer of its own for each
        Dlg::Guion guion;
        ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
            Elegir(f, d2002);
            ASSERT_EQ(f.CP02_ID->text(), QString::number(d2002));
            const QStringList cajas = CajasLigadas(f);
            const qlonglong borrada = c.laMostrada ? d2002 : d2001;
            ASSERT_TRUE(C().Ejecutar(QStringLiteral("DELETE FROM CP02 WHERE CP02_ID = %1").arg(borrada)));
            const qlonglong antes = C().Contar(QStringLiteral("CP02"));
            guion.Olvidar();
            if (std::string(c.nombre) == "delete") guion.Boton(Dlg::vbYes);
            c.hacer(f, d2001);
            EXPECT_EQ(guion.Ultima().texto, kBorrado);
            EXPECT_EQ(C().Contar(QStringLiteral("CP02")), antes);
            EXPECT_EQ(f.CP02_ID->text(), QString::number(d2002));
            EXPECT_EQ(CajasLigadas(f), cajas);
            // The list no longer offers it.
            for (int i = 0; i < f.Cbox_Buscar->count(); ++i)
                EXPECT_NE(f.Cbox_Buscar->item(i)->data(Qt::UserRole).toLongLong(), borrada);
        }));
    }
}

// After a delete that went through, a list that cannot be read again keeps
// the other returns listed, none chosen, and the deleted one nowhere.
TEST_F(LecturasCP02, ADeleteWhoseListCannotBeReadAgainLeavesTheDeletedReturnNowhere)
{
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Elegir(f, d2002);
        guion.Olvidar();
        guion.Boton(Dlg::vbYes);
        {
            TomadoEntreLecturas otro = Tomar("CP02", "CP02_Tramite");
            f.Cmd_Borrar_Click();
            EXPECT_TRUE(otro.Tomado());
        }
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 2);
        ASSERT_EQ(guion.Mensajes().size(), 2u) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(guion.Ultima().texto.endsWith(kBloqueo));
        EXPECT_TRUE(f.CP02_ID->text().isEmpty());
        ASSERT_EQ(f.Cbox_Buscar->count(), 2);
        EXPECT_EQ(f.Cbox_Buscar->currentRow(), -1);
        EXPECT_EQ(f.Cbox_Buscar->item(0)->text(), QStringLiteral("Período 2003 Original"));
        EXPECT_EQ(f.Cbox_Buscar->item(1)->text(), QStringLiteral("Período 2001 Original"));
    }));
}

// Opened while the registration row cannot be read: the window says so once
// and reads nothing more; a print reads the row again first, and while it
// still cannot, nothing is printed or filed (the return is stored all the
// same). The file free, page 1 and the file's line name the taxpayer.
TEST_F(LecturasCP02, OpenedWithoutItsRegistrationRowAPrintReadsItFirst)
{
    Dlg::Guion guion;
    std::optional<TomadoEntreLecturas> otro;
    otro.emplace(D().Manejador(), base->Archivo(), QStringLiteral("Form_Cp01"), QStringLiteral("CP01_Contribuyente"));
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        EXPECT_TRUE(otro->Tomado());
        otro.reset();
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("No se pudieron leer los datos...\r\n") + kBloqueo});
        EXPECT_TRUE(f.Text1(0)->text().isEmpty());
        EXPECT_EQ(f.Cbox_Buscar->count(), 0);

        f.Cmb_Buscar_Click();
        Elegir(f, d2002);
        ASSERT_EQ(f.CP02_ID->text(), QString::number(d2002));
        guion.Olvidar();
        Impresora(guion);
        {
            TomadoEntreLecturas tomado = Tomar("Form_Cp01", "CP01_Contribuyente");
            f.Cmd_Imprimir_Click();
            EXPECT_TRUE(tomado.Tomado());
        }
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("No se pudieron leer los datos...\r\n") + kBloqueo});
        EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
        EXPECT_TRUE(Archivos().isEmpty()) << Archivos().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(f.Text1(0)->text().isEmpty());

        guion.Olvidar();
        Impresora(guion);
        f.Cmd_Imprimir_Click();
        EXPECT_EQ(f.Text1(0)->text(), QStringLiteral("PEREZ JUAN"));
        EXPECT_EQ(f.VSPrinter1->PageCount(), 2) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        const QStringList lineas = LineasArchivo(
            base->Carpeta() + QStringLiteral("/Archivos/CP02_") + f.NumeroFormulario + QStringLiteral(".txt"),
            f.NumeroFormulario);
        ASSERT_EQ(lineas.size(), 2);
        EXPECT_TRUE(lineas[0].contains(QStringLiteral("PEREZ JUAN"))) << lineas[0].toStdString();
    }));
}

// A new return whose year's activities cannot be read from the registration
// opens no page; its grid still holds the return shown before, so "Guardar"
// reads the activities first and stores nothing while it cannot.
TEST_F(LecturasCP02, UnreadActivitiesOfANewPeriodAreReadAgainBeforeASave)
{
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Elegir(f, d2002);
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QStringLiteral("2004"));
        guion.Olvidar();
        {
            TomadoEntreLecturas otro = Tomar("Form_Cp01_Act", "Act_Codigo");
            f.Cmd_AcepPeriodo_Click();
            EXPECT_TRUE(otro.Tomado());
        }
        EXPECT_EQ(guion.Mensajes().size(), 1u) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(f.vsIndexTab1->isTabVisible(1));
        f.NumEmpleados->setText(QStringLiteral("5"));
        guion.Olvidar();
        {
            TomadoEntreLecturas otro = Tomar("Form_Cp01_Act", "Act_Codigo");
            f.Cmd_Guardar_Click();
            EXPECT_TRUE(otro.Tomado());
        }
        EXPECT_EQ(guion.Mensajes().size(), 1u) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 3);
        // The file free: the year's activities replace the other return's line.
        guion.Olvidar();
        f.Cmd_Guardar_Click();
        EXPECT_EQ(f.TablaImpAnual.Value(0, ColActividad).toString(), QStringLiteral("Com1:KIOSCO"));
        EXPECT_EQ(C().Contar(QStringLiteral("Cp02_ImpAnual"), QStringLiteral("CPIA_Codigo = '72'")), 1);
    }));
}

} // namespace
