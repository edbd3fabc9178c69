// A filing, its activity lines and its stores are taken whole or not at all.
// Each read of the registration window, its store page and the CP01 menu is
// made to fail in turn (another program holds the file at that read, or the
// read is refused right after a write): the window keeps what it showed, says
// why once, and the next save, delete or choice acts only on the record shown.
// A record another program deleted is named as gone and never stored again.
#include "helper_registro.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/ListaDatos.h"
#include "platform/VSPrinter.h"
#include "registration/Frm_CP01.h"
#include "registration/Frm_CP01Menu.h"
#include "registration/ReglasCP01.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/Tecleo.h"
#include "support/OtroProgramaEntre.h"
#include "support/TomadoEntreLecturas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class LecturasCP01 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 4, 15)); // a Tuesday
        MiModulo::Procesando = false;
        cmd = NuevoContribuyente(D());
        ins = NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Denominacion, "
                                                "Act_Fecha) VALUES (%1, '620100', 'VENTA', 37622), (%1, '620200', "
                                                "'SERVICIO', 37623);"
                                                "INSERT INTO Form_Cp01_Act2 (CP01_ID, Act_Codigo, Act_Fecha) VALUES "
                                                "(%1, '711111', 37624);"
                                                "INSERT INTO Form_Cp01_Act3 (CP01_ID, Act_Codigo, Act_Fecha) VALUES "
                                                "(%1, '811111', 37625);")
                                     .arg(ins)));
        ap = NuevoTramite(D(), cmd, QStringLiteral("4 - Apertura Comercio"), QStringLiteral("04/02/2003"));
        for (const auto& [nombre, codigo] : {std::pair{"A PRIMERO", "523110"}, std::pair{"B SEGUNDO", "523120"}})
            ASSERT_TRUE(C().Ejecutar(
                QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre) VALUES (%1, '%2');"
                               "UPDATE Form_Cp01_Comercios SET Com_Com_ID = Com_ID;"
                               "INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo, Act_Fecha) VALUES "
                               "(last_insert_rowid(), '%3', 37622)")
                    .arg(ap)
                    .arg(QLatin1String(nombre), QLatin1String(codigo))));
        comA = Clave(QStringLiteral("A PRIMERO"));
        comB = Clave(QStringLiteral("B SEGUNDO"));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        MiModulo::Procesando = false;
        ConBaseTemporal::TearDown();
    }
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& C() { return base->Crudo(); }
    qlonglong Clave(const QString& comercio)
    {
        return C().Valor(QStringLiteral("SELECT Com_ID FROM Form_Cp01_Comercios WHERE Com_Activ_Nombre = '%1'")
                             .arg(comercio))
            .toLongLong();
    }

    // Every stored row of the registration tables: what must not change.
    QString Contenido()
    {
        QString s;
        for (const char* t : {"Form_Cp01", "Form_Cp01_Act", "Form_Cp01_Act2", "Form_Cp01_Act3", "Form_Cp01_Comercios",
                              "Form_Cp01_Com_Act"})
            for (const QVariantList& fila : C().Filas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)))) {
                s += QLatin1String(t);
                for (const QVariant& v : fila) s += QLatin1Char('|') + v.toString();
                s += QLatin1Char('\n');
            }
        return s;
    }
    // The stores and their lines as stored (their keys included, not the lines' own).
    QString Comercios()
    {
        return C().Valor(QStringLiteral("SELECT group_concat(x, ';') FROM (SELECT c.Com_ID || ':' || c.Cp01_ID || ':' "
                                        "|| c.Com_Com_ID || ':' || c.Com_Activ_Nombre || ':' || ifnull((SELECT "
                                        "group_concat(Act_Codigo) FROM Form_Cp01_Com_Act a WHERE a.Com_ID = "
                                        "c.Com_ID), '') AS x FROM Form_Cp01_Comercios c ORDER BY c.Com_ID)"))
            .toString();
    }
    // The codes of a line table under a key, in stored order.
    QString Codigos(const char* tabla, const char* columna, qlonglong clave)
    {
        return C().Valor(QStringLiteral("SELECT group_concat(Act_Codigo, ',') FROM (SELECT Act_Codigo FROM %1 WHERE "
                                        "%2 = %3 ORDER BY Act_ID)")
                             .arg(QLatin1String(tabla), QLatin1String(columna))
                             .arg(clave))
            .toString();
    }
    static QString Codigos(const XArrayDB& a)
    {
        QStringList r;
        for (int f = a.LowerBound(1); f <= a.UpperBound(1); ++f)
            if (const QString c = a.Value(f, CP01::ColCodigo).toString(); !c.isEmpty()) r << c;
        return r.join(QLatin1Char(','));
    }

    // The window of a stored filing, opened to modify it.
    std::unique_ptr<Frm_CP01> Abrir(qlonglong id)
    {
        EntradaCP01 e;
        e.cmdId = cmd;
        e.menuCP01Id = QString::number(id);
        auto f = std::make_unique<Frm_CP01>(e);
        f->TramiteExistente = true;
        return f;
    }
    // The store-opening filing's window, its store list read and its first store shown.
    std::unique_ptr<Frm_CP01> AbrirAperturas()
    {
        auto f = Abrir(ap);
        f->Form_Activate();
        EXPECT_TRUE(QTest::qWaitFor([&] { return f->Lst_Com->count() == 2 && !f->Com_ID->text().isEmpty(); },
                                    Tecleo::kPlazo));
        EXPECT_EQ(f->Com_ID->text(), QString::number(comA));
        return f;
    }
    // The user's choice of a store in the list.
    static void Elegir(Frm_CP01& f, qlonglong com)
    {
        for (int i = 0; i < f.Lst_Com->count(); ++i)
            if (f.Lst_Com->item(i)->data(Qt::UserRole).toLongLong() == com) {
                f.Lst_Com->setCurrentRow(i);
                emit f.Lst_Com->Elegido(i);
                return;
            }
        ADD_FAILURE() << "store " << com << " is not listed";
    }
    static qlonglong Elegido(const Frm_CP01& f)
    {
        return f.Lst_Com->currentItem() ? f.Lst_Com->currentItem()->data(Qt::UserRole).toLongLong() : 0;
    }
    static QStringList Listados(const Frm_CP01& f)
    {
        QStringList r;
        for (int i = 0; i < f.Lst_Com->count(); ++i) r << f.Lst_Com->item(i)->text();
        return r;
    }

    std::unique_ptr<TomadoEntreLecturas> Tomar(const char* tabla, const char* columna)
    {
        return std::make_unique<TomadoEntreLecturas>(D().Manejador(), base->Archivo(), QLatin1String(tabla),
                                                     QLatin1String(columna));
    }

    qlonglong cmd = 0, ins = 0, ap = 0, comA = 0, comB = 0;
};

// The filing's three grids and its row are read at opening; whichever read
// finds the file held, the window says so once, and no save stores an
// emptied grid or an unread filing over the stored one.
TEST_F(LecturasCP01, AnOpeningWhoseReadFailsStoresNothingUnread)
{
    struct Caso {
        const char* tabla;
        int grilla; // 0: the filing's row
    };
    for (const Caso c : {Caso{"Form_Cp01_Act", 1}, Caso{"Form_Cp01_Act2", 2}, Caso{"Form_Cp01_Act3", 3},
                         Caso{"Form_Cp01", 0}}) {
        SCOPED_TRACE(c.tabla);
        const QString antes = Contenido();
        Dlg::Guion guion;
        std::unique_ptr<Frm_CP01> ventana;
        {
            // The grids are read as the window is made, the filing's row as it first shows.
            auto otro = Tomar(c.tabla, c.grilla ? "Act_Codigo" : "CP01_Contribuyente");
            ventana = Abrir(ins);
            if (!c.grilla) ventana->Form_Activate();
            ASSERT_TRUE(otro->Tomado());
        }
        Frm_CP01& f = *ventana;
        if (c.grilla) f.Form_Activate();
        ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_TRUE(guion.Mensajes()[0].endsWith(MotivoFalla::kBloqueo)) << guion.Mensajes()[0].toStdString();
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(f.LineasSinLeer(n), c.grilla && n >= c.grilla) << n;
        EXPECT_EQ(f.TramiteSinLeer().isEmpty(), c.grilla != 0);
        EXPECT_EQ(f.CP01_ID->text(), QString::number(ins));

        // Still held at "Guardar" or "Imprimir": refused, said once (no check
        // calls the unread filing incomplete), nothing written or printed.
        for (const bool imprimir : {false, true}) {
            guion.Olvidar();
            {
                auto otro = Tomar(c.tabla, c.grilla ? "Act_Codigo" : "CP01_Contribuyente");
                if (imprimir)
                    f.Cmd_Imprimir->click();
                else
                    f.Guardar->click();
            }
            ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(" | ").toStdString();
            EXPECT_TRUE(guion.Mensajes()[0].endsWith(MotivoFalla::kBloqueo)) << guion.Mensajes()[0].toStdString();
            EXPECT_EQ(Contenido(), antes);
            EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
        }

        // The file free: the filing is read before anything is stored over it.
        guion.Olvidar();
        if (c.grilla == 0) {
            EXPECT_FALSE(f.GuardarCP01(false));
            EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral(
                                            "Se leyeron los datos del trámite: revíselos y vuelva a intentar la "
                                            "operación...")});
            EXPECT_EQ(f.Contribuyente(1)->text(), QStringLiteral("PEREZ JUAN"));
            EXPECT_EQ(Contenido(), antes);
            guion.Olvidar();
        }
        EXPECT_TRUE(f.GuardarCP01(false));
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_EQ(f.CP01_ID->text(), QString::number(ins));
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
        EXPECT_EQ(Codigos("Form_Cp01_Act", "CP01_ID", ins), QStringLiteral("620100,620200"));
        EXPECT_EQ(Codigos("Form_Cp01_Act2", "CP01_ID", ins), QStringLiteral("711111"));
        EXPECT_EQ(Codigos("Form_Cp01_Act3", "CP01_ID", ins), QStringLiteral("811111"));
        EXPECT_EQ(Codigos(f.ArrayComercio1), QStringLiteral("620100,620200"));
        EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_Contribuyente FROM Form_Cp01 WHERE CP01_ID = %1").arg(ins)),
                  QStringLiteral("PEREZ JUAN"));
    }
}

// An unread grid takes no new row until it is read: the row would be saved
// as the grid's whole activity.
TEST_F(LecturasCP01, AnUnreadGridIsReadBeforeARowIsAdded)
{
    Dlg::Guion guion;
    std::unique_ptr<Frm_CP01> ventana;
    {
        auto otro = Tomar("Form_Cp01_Act", "Act_Codigo");
        ventana = Abrir(ins);
    }
    Frm_CP01& f = *ventana;
    f.Form_Activate();
    ASSERT_TRUE(f.LineasSinLeer(1));
    guion.Olvidar();
    {
        auto otro = Tomar("Form_Cp01_Act", "Act_Codigo");
        f.AgregActCom[0]->click(); // no picker: refused at the read
    }
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Error al abrir acceder a las actividades...")));
    EXPECT_EQ(Codigos(f.ArrayComercio1), QString());
    // Free: the first empty row is the one after the stored lines.
    guion.Olvidar();
    bool elegido = false;
    AlAbrirseVentana(QStringLiteral("ModifAct"), [&](QWidget* w) {
        elegido = true;
        w->close();
    });
    f.AgregActCom[0]->click();
    EXPECT_TRUE(elegido);
    EXPECT_FALSE(f.LineasSinLeer(1));
    EXPECT_EQ(Codigos(f.ArrayComercio1), QStringLiteral("620100,620200"));
}

// The save reads its lines back; when it cannot, the grids show the lines the
// save wrote (a row it could not store drops out), so a print that follows
// files them, and the save is not undone.
TEST_F(LecturasCP01, ASaveWhoseReadBackFailsShowsTheLinesItWrote)
{
    for (const char* tabla : {"Form_Cp01_Act", "Form_Cp01_Act2", "Form_Cp01_Act3"}) {
        SCOPED_TRACE(tabla);
        auto ventana = Abrir(ins);
        Frm_CP01& f = *ventana;
        f.Form_Activate();
        f.Contribuyente(1)->setText(QStringLiteral("PEREZ JUAN CARLOS"));
        Actividad(f.ArrayComercio1, 2, QStringLiteral("620300"), QStringLiteral("05/01/2003"));
        f.ArrayComercio1.SetValue(3, CP01::ColFecha, QStringLiteral("06/01/2003")); // no code: not stored
        Dlg::Guion guion;
        {
            LecturaNegada negado(D().Manejador(), tabla, "Act_Codigo", true);
            EXPECT_TRUE(f.GuardarCP01(false));
            EXPECT_GT(negado.Negadas(), 0);
        }
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_EQ(f.CP01_ID->text(), QString::number(ins));
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
        EXPECT_EQ(f.Contribuyente(1)->text(), QStringLiteral("PEREZ JUAN CARLOS"));
        for (int n = 1; n <= 3; ++n) {
            EXPECT_FALSE(f.LineasSinLeer(n));
            // What the grid shows is what is stored, row for row.
            XArrayDB leidas;
            ASSERT_TRUE(CP01::CargarLineas(D(), CP01::TablaDeGrilla(n), ins, leidas));
            for (int r = 0; r < CP01::kFilasActividad; ++r)
                EXPECT_EQ(CP01::FilaDe(f.ArrayNumero(n), r).mid(0, 2), CP01::FilaDe(leidas, r).mid(0, 2))
                    << "grid " << n << " row " << r;
        }
        EXPECT_EQ(Codigos(f.ArrayComercio1), QStringLiteral("620100,620200,620300"));
        EXPECT_EQ(Codigos("Form_Cp01_Act", "CP01_ID", ins), QStringLiteral("620100,620200,620300"));
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("DELETE FROM Form_Cp01_Act WHERE Act_Codigo = '620300'")));
    }
}

// A stored filing another program deleted while the window shows it, or
// before it opens: named as gone, never stored again under a new key.
TEST_F(LecturasCP01, AFilingDeletedByAnotherProgramIsNotStoredAgain)
{
    for (const bool abierta : {true, false}) {
        SCOPED_TRACE(abierta ? "while shown" : "before it opens");
        const qlonglong id = NuevoTramite(D(), cmd, QStringLiteral("5 - Alta/Baja Actividades"),
                                          QStringLiteral("04/10/2003"), QStringLiteral("FISICAS"),
                                          QStringLiteral("OTRO"));
        auto ventana = Abrir(id);
        Frm_CP01& f = *ventana;
        Dlg::Guion guion;
        if (abierta) f.Form_Activate();
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("DELETE FROM Form_Cp01 WHERE CP01_ID = %1").arg(id)));
        if (!abierta) {
            f.Form_Activate();
            EXPECT_EQ(guion.Mensajes(), QStringList{CP01::TramiteBorrado()});
        } else {
            EXPECT_TRUE(guion.Mensajes().isEmpty());
        }
        f.Contribuyente(1)->setText(QStringLiteral("OTRO NOMBRE"));
        const QString antes = Contenido();
        guion.Olvidar();
        EXPECT_FALSE(f.GuardarCP01(false));
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_TRUE(guion.Mensajes()[0].startsWith(CP01::TramiteBorrado())) << guion.Mensajes()[0].toStdString();
        EXPECT_EQ(Contenido(), antes);
        EXPECT_EQ(f.CP01_ID->text(), QString::number(id));
        EXPECT_EQ(f.Contribuyente(1)->text(), QStringLiteral("OTRO NOMBRE"));
    }
}

// Choosing a store reads the store, then its lines, then its fields: each
// read failing in turn leaves the store shown whole and chosen; the file
// free, "Guardar" stores that store over itself and nothing else.
TEST_F(LecturasCP01, AStoreChosenWhileAReadFailsKeepsTheStoreShown)
{
    struct Caso {
        const char* tabla;
        const char* columna;
    };
    for (const Caso c : {Caso{"Form_Cp01_Comercios", "Com_ID"}, Caso{"Form_Cp01_Com_Act", "Act_Codigo"},
                         Caso{"Form_Cp01_Comercios", "Com_Activ_Nombre"}}) {
        SCOPED_TRACE(std::string(c.tabla) + "." + c.columna);
        Dlg::Guion guion;
        auto ventana = AbrirAperturas();
        Frm_CP01& f = *ventana;
        const QStringList cajas = CajasLigadas(f);
        const QString lineas = Codigos(f.ArrayAperturas);
        ASSERT_EQ(lineas, QStringLiteral("523110"));
        guion.Olvidar();
        {
            auto otro = Tomar(c.tabla, c.columna);
            Elegir(f, comB);
            ASSERT_TRUE(otro->Tomado());
        }
        ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_TRUE(guion.Mensajes()[0].endsWith(MotivoFalla::kBloqueo)) << guion.Mensajes()[0].toStdString();
        EXPECT_EQ(CajasLigadas(f), cajas);
        EXPECT_EQ(f.Com_ID->text(), QString::number(comA));
        EXPECT_EQ(Codigos(f.ArrayAperturas), lineas);
        EXPECT_EQ(Elegido(f), comA);

        const QString antes = Comercios();
        guion.Olvidar();
        f.Cmd_Com_Guardar->click();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_EQ(Comercios(), antes) << "the store shown was stored over itself";
        EXPECT_EQ(f.Com_ID->text(), QString::number(comA));
        // And the next choice loads the other store whole.
        Elegir(f, comB);
        EXPECT_EQ(f.Com_ID->text(), QString::number(comB));
        EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("B SEGUNDO"));
        EXPECT_EQ(Codigos(f.ArrayAperturas), QStringLiteral("523120"));
    }
}

// After a store save or delete that succeeded, a list that cannot be read
// again shows what the write did: the store saved listed and chosen as saved,
// the store deleted gone and nothing chosen.
TEST_F(LecturasCP01, AStoreListUnreadAfterAWriteShowsWhatTheWriteDid)
{
    Dlg::Guion guion;
    auto ventana = AbrirAperturas();
    Frm_CP01& f = *ventana;

    f.Fantasia(3)->setText(QStringLiteral("C CAMBIADO"));
    Actividad(f.ArrayAperturas, 1, QStringLiteral("523130"), QStringLiteral("05/01/2003"));
    f.ArrayAperturas.SetValue(2, CP01::ColFecha, QStringLiteral("06/01/2003")); // no code: not stored
    guion.Olvidar();
    {
        LecturaNegada negado(D().Manejador(), "Form_Cp01_Comercios", "Com_Activ_Nombre", true);
        f.Cmd_Com_Guardar->click();
        ASSERT_GT(negado.Negadas(), 0);
    }
    ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT Com_Activ_Nombre FROM Form_Cp01_Comercios WHERE Com_ID = %1").arg(comA)),
              QStringLiteral("C CAMBIADO"));
    EXPECT_EQ(f.Com_ID->text(), QString::number(comA));
    EXPECT_EQ(Elegido(f), comA);
    EXPECT_TRUE(Listados(f).contains(QStringLiteral("C CAMBIADO")));
    EXPECT_EQ(Codigos(f.ArrayAperturas), QStringLiteral("523110,523130"));
    EXPECT_EQ(Codigos("Form_Cp01_Com_Act", "Com_ID", comA), QStringLiteral("523110,523130"));
    EXPECT_TRUE(f.ListaComerciosSinLeer);

    guion.Olvidar();
    guion.Boton(Dlg::vbYes);
    {
        LecturaNegada negado(D().Manejador(), "Form_Cp01_Comercios", "Com_Activ_Nombre", true);
        f.Cmd_Com_Borrar->click();
        ASSERT_GT(negado.Negadas(), 0);
    }
    ASSERT_EQ(guion.Mensajes().size(), 2) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios")), 1);
    EXPECT_EQ(f.Lst_Com->count(), 1);
    EXPECT_EQ(Elegido(f), 0);
    EXPECT_TRUE(f.Com_ID->text().isEmpty());
    EXPECT_TRUE(f.Fantasia(3)->text().isEmpty());
    EXPECT_EQ(Codigos(f.ArrayAperturas), QString());

    // The file free: the store left is chosen and stored over itself.
    const QString antes = Comercios();
    guion.Olvidar();
    Elegir(f, comB);
    f.Cmd_Com_Guardar->click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(Comercios(), antes);
    EXPECT_FALSE(f.ListaComerciosSinLeer);
    EXPECT_EQ(f.Lst_Com->count(), 1);
}

// After a store is saved the list is read again and shows its first store in
// name order, which the page then shows: saving "B SEGUNDO" leaves "A PRIMERO"
// chosen and shown. When that store cannot be read (the file held at its
// lines), the store just saved stays shown and chosen.
TEST_F(LecturasCP01, AfterAStoreIsSavedTheListShowsItsFirstStore)
{
    Dlg::Guion guion;
    auto ventana = AbrirAperturas();
    Frm_CP01& f = *ventana;
    const auto guardado = [this](qlonglong com) {
        return C().Valor(QStringLiteral("SELECT Com_Activ_Nombre FROM Form_Cp01_Comercios WHERE Com_ID = %1").arg(com));
    };
    Elegir(f, comB);
    ASSERT_EQ(f.Com_ID->text(), QString::number(comB));
    f.Fantasia(3)->setText(QStringLiteral("B CAMBIADO"));
    guion.Olvidar();
    f.Cmd_Com_Guardar->click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(guardado(comB), QStringLiteral("B CAMBIADO"));
    EXPECT_EQ(Listados(f), (QStringList{QStringLiteral("A PRIMERO"), QStringLiteral("B CAMBIADO")}));
    EXPECT_EQ(f.Lst_Com->currentRow(), 0);
    EXPECT_EQ(Elegido(f), comA);
    EXPECT_EQ(f.Com_ID->text(), QString::number(comA));
    EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("A PRIMERO"));
    EXPECT_EQ(Codigos(f.ArrayAperturas), QStringLiteral("523110"));
    EXPECT_FALSE(f.ListaComerciosSinLeer);

    Elegir(f, comB);
    f.Fantasia(3)->setText(QStringLiteral("B OTRA VEZ"));
    guion.Olvidar();
    {
        auto otro = Tomar("Form_Cp01_Com_Act", "Act_Codigo");
        f.Cmd_Com_Guardar->click();
        ASSERT_TRUE(otro->Tomado());
    }
    ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_TRUE(guion.Mensajes()[0].endsWith(MotivoFalla::kBloqueo)) << guion.Mensajes()[0].toStdString();
    EXPECT_EQ(guardado(comB), QStringLiteral("B OTRA VEZ"));
    EXPECT_EQ(Listados(f), (QStringList{QStringLiteral("A PRIMERO"), QStringLiteral("B OTRA VEZ")}));
    EXPECT_EQ(Elegido(f), comB);
    EXPECT_EQ(f.Com_ID->text(), QString::number(comB));
    EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("B OTRA VEZ"));
    EXPECT_EQ(Codigos(f.ArrayAperturas), QStringLiteral("523120"));
}

// A store another program deleted: chosen, it is named as gone and leaves
// the list (the store shown stays); saved, it is refused, not stored again.
TEST_F(LecturasCP01, AStoreDeletedByAnotherProgramIsNamedAsGone)
{
    Dlg::Guion guion;
    auto ventana = AbrirAperturas();
    Frm_CP01& f = *ventana;
    const QStringList cajas = CajasLigadas(f);
    ASSERT_TRUE(C().Ejecutar(QStringLiteral("DELETE FROM Form_Cp01_Comercios WHERE Com_ID = %1").arg(comB)));
    guion.Olvidar();
    Elegir(f, comB);
    EXPECT_EQ(guion.Mensajes(), QStringList{CP01::ComercioBorrado()});
    EXPECT_EQ(CajasLigadas(f), cajas);
    EXPECT_EQ(f.Com_ID->text(), QString::number(comA));
    EXPECT_EQ(Elegido(f), comA);
    EXPECT_EQ(Listados(f), QStringList{QStringLiteral("A PRIMERO")});

    ASSERT_TRUE(C().Ejecutar(QStringLiteral("DELETE FROM Form_Cp01_Comercios WHERE Com_ID = %1").arg(comA)));
    f.Fantasia(3)->setText(QStringLiteral("A CAMBIADO"));
    const QString antes = Contenido();
    guion.Olvidar();
    f.Cmd_Com_Guardar->click();
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(guion.Mensajes()[0].contains(CP01::ComercioBorrado())) << guion.Mensajes()[0].toStdString();
    EXPECT_EQ(Contenido(), antes);
    EXPECT_EQ(f.Com_ID->text(), QString::number(comA));
    EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("A CAMBIADO"));

    // "Borrar" on it: named as gone, not reported as deleted here; it leaves the list and the window.
    guion.Olvidar();
    guion.Boton(Dlg::vbYes);
    f.Cmd_Com_Borrar->click();
    ASSERT_EQ(guion.Mensajes().size(), 2) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(guion.Mensajes()[1], CP01::ComercioBorrado());
    EXPECT_EQ(Contenido(), antes);
    EXPECT_EQ(f.Lst_Com->count(), 0);
    EXPECT_TRUE(f.Com_ID->text().isEmpty());
    EXPECT_TRUE(f.Fantasia(3)->text().isEmpty());
}

// The menu's delete: the list that cannot be read again after it drops the
// filings deleted and chooses the next one; "Modificar" and "Borrar" read it
// before they act. A filing another program deleted is named as gone.
TEST_F(LecturasCP01, TheMenuNeverKeepsADeletedFilingChosen)
{
    const qlonglong mod =
        NuevoTramite(D(), cmd, QStringLiteral("5 - Alta/Baja Actividades"), QStringLiteral("04/10/2003"));
    // The Inscripción last: it takes every filing with it.
    for (const bool inscripcion : {false, true}) {
        SCOPED_TRACE(inscripcion ? "Inscripción" : "one filing");
        Dlg::Guion guion;
        Frm_CP01Menu menu(cmd, QString());
        menu.Option1[6]->setChecked(true);
        menu.Cmd_Prox_Click();
        const qlonglong borrado = inscripcion ? ins : mod;
        for (int r = 0; r < menu.TDBGrid1->rowCount(); ++r)
            if (menu.TDBGrid1->item(r, 0)->data(Qt::UserRole).toLongLong() == borrado)
                menu.TDBGrid1->setCurrentCell(r, 0);
        ASSERT_EQ(menu.CP01_ID->text(), QString::number(borrado));
        guion.Olvidar();
        if (inscripcion) guion.Boton(Dlg::vbOK);
        guion.Boton(Dlg::vbYes);
        {
            LecturaNegada negado(D().Manejador(), "Form_Cp01", "CP01_Tramite", true);
            menu.Cmd_BorrarTramite_Click();
            ASSERT_GT(negado.Negadas(), 0);
        }
        EXPECT_EQ(guion.Mensajes().last(),
                  inscripcion ? QStringLiteral("Trámites borrado...") : QStringLiteral("Trámite borrado..."));
        EXPECT_TRUE(menu.ListaSinLeer());
        EXPECT_EQ(menu.TDBGrid1->rowCount(), inscripcion ? 0 : 2);
        EXPECT_EQ(menu.CP01_ID->text(), inscripcion ? QString() : QString::number(ap));
        if (inscripcion) break;

        // Still unread at "Borrar": said, nothing asked, nothing deleted.
        guion.Olvidar();
        {
            auto otro = Tomar("Form_Cp01", "CP01_Tramite");
            menu.Cmd_BorrarTramite_Click();
        }
        ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_TRUE(guion.Mensajes()[0].endsWith(MotivoFalla::kBloqueo)) << guion.Mensajes()[0].toStdString();
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
        // Free: read, and the question names the filing chosen.
        guion.Olvidar();
        guion.Boton(Dlg::vbNo);
        menu.Cmd_BorrarTramite_Click();
        EXPECT_FALSE(menu.ListaSinLeer());
        EXPECT_EQ(guion.Mensajes().value(0),
                  QStringLiteral("Está seguro que desea borrar el trámite 4 - Apertura Comercio del contribuyente "
                                 "PEREZ JUAN ..."));
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);

        // Deleted by another program: named as gone at "Modificar", and it leaves the list.
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("DELETE FROM Form_Cp01 WHERE CP01_ID = %1").arg(ap)));
        guion.Olvidar();
        menu.Cmd_ModTram_Click();
        EXPECT_EQ(guion.Mensajes(), QStringList{CP01::TramiteBorrado()});
        EXPECT_EQ(menu.TDBGrid1->rowCount(), 1);
        EXPECT_EQ(menu.CP01_ID->text(), QString::number(ins));
    }
}

} // namespace
