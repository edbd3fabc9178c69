// The bound grid shows a recordset's rows read-only and moves its current row.
#include "platform/AccesoDatos.h"
#include "platform/GrillaEnlazada.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

// An empty database file under the program's password.
static void crearArchivo(const QString& archivo)
{
    QString clave;
    for (const QString& parte : AccesoDatos::ConexionPara(archivo).split(';'))
        if (parte.startsWith("Jet OLEDB:Database Password=", Qt::CaseInsensitive))
            clave = parte.mid(parte.indexOf('=') + 1);
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const QByteArray c = clave.toUtf8();
    sqlite3_key(db, c.constData(), int(c.size()));
    sqlite3_exec(db, "CREATE TABLE CMD (CMD_ID INTEGER, CMD_Nick TEXT)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The data-access component open on a new such file in `dir`.
static void abrirArchivo(AccesoDatos& db, const QTemporaryDir& dir)
{
    crearArchivo(dir.filePath("prueba.mdb"));
    db.Conexion = AccesoDatos::ConexionPara(dir.filePath("prueba.mdb"));
    db.Activo = true;
    db.Abrir(QString(), 20);
}

TEST(GrillaEnlazada, ShowsTheRecordsetAndMovesItsCurrentRow)
{
    QTemporaryDir dir;
    AccesoDatos db;
    abrirArchivo(db, dir);
    ASSERT_EQ(db.Estado(), "Abierta") << db.UltimoError().toStdString();
    for (auto v : {"1, 'ANA'", "2, 'JUAN'", "3, NULL"})
        ASSERT_EQ(db.Ejecutar(QString("INSERT INTO CMD (CMD_ID, CMD_Nick) VALUES (%1)").arg(v), "ok"), "ok");
    Recordset rs;
    ASSERT_EQ(db.AbrirConsulta("SELECT CMD_Nick, CMD_ID FROM CMD ORDER BY CMD_ID", rs), 1);

    GrillaEnlazada g;
    int cambios = 0;
    QObject::connect(&g, &GrillaEnlazada::RowChanged, [&] { ++cambios; });
    g.SetDataSource(&rs);
    EXPECT_EQ(g.model()->rowCount(), 3);
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "CMD_Nick");
    EXPECT_EQ(g.TextoCelda(1, 0), "JUAN");
    EXPECT_EQ(g.TextoCelda(2, 0), "");
    EXPECT_FALSE(g.model()->flags(g.model()->index(0, 0)) & Qt::ItemIsEditable);
    cambios = 0;
    g.SetBookmark(1);
    EXPECT_EQ(cambios, 1);
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs.Texto("CMD_Nick"), "JUAN");
    g.Columna(0).Caption = "Nick de Contribuyentes";
    g.AplicarColumnas();
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "Nick de Contribuyentes");

    // The grid shows the rows as they were bound until it is bound again, even
    // when the recordset is changed or closed under it.
    Recordset editable;
    ASSERT_EQ(db.AbrirConsultaEditable("SELECT CMD_Nick, CMD_ID FROM CMD ORDER BY CMD_ID", editable), 1);
    g.SetDataSource(&editable);
    editable.Poner(0, "ANITA");
    ASSERT_TRUE(editable.Update());
    EXPECT_EQ(g.TextoCelda(0, 0), "ANA");
    editable.Close();
    EXPECT_EQ(g.TextoCelda(1, 0), "JUAN");
    g.ReBind();
    EXPECT_EQ(g.model()->rowCount(), 0);
}

// A press makes the row under the pointer current; a RowChanged that refuses
// that row (read again without it, as a row another program deleted) and
// puts back another current row, or none, leaves the highlight on that row,
// or on none: never on the line that took the refused row's place.
TEST(GrillaEnlazada, APressTheRowChangeRefusesHighlightsTheCurrentRow)
{
    QTemporaryDir dir;
    AccesoDatos db;
    abrirArchivo(db, dir);
    ASSERT_EQ(db.Estado(), "Abierta") << db.UltimoError().toStdString();
    for (const int vuelta : {0, -1}) { // the row put back: the first, or none
        SCOPED_TRACE(vuelta);
        ASSERT_EQ(db.Ejecutar("DELETE FROM CMD", "ok"), "ok");
        for (auto v : {"1, 'ANA'", "2, 'JUAN'", "3, 'LUIS'"})
            ASSERT_EQ(db.Ejecutar(QString("INSERT INTO CMD (CMD_ID, CMD_Nick) VALUES (%1)").arg(v), "ok"), "ok");
        Recordset rs;
        ASSERT_EQ(db.AbrirConsulta("SELECT CMD_Nick, CMD_ID FROM CMD ORDER BY CMD_ID", rs), 1);
        GrillaEnlazada g;
        g.resize(400, 200);
        g.SetDataSource(&rs);
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        g.SetBookmark(0);
        bool enCurso = false;
        QObject::connect(&g, &GrillaEnlazada::RowChanged, [&] {
            if (enCurso || rs.Texto("CMD_Nick") != "JUAN") return;
            enCurso = true;
            ASSERT_EQ(db.Ejecutar("DELETE FROM CMD WHERE CMD_ID = 2", "ok"), "ok");
            ASSERT_EQ(db.AbrirConsulta("SELECT CMD_Nick, CMD_ID FROM CMD ORDER BY CMD_ID", rs), 1);
            g.ReBind();
            if (vuelta >= 0) {
                g.SetBookmark(vuelta);
            } else {
                g.clearSelection();
                g.setCurrentIndex(QModelIndex());
            }
            enCurso = false;
        });
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(1, 0)).center());
        ASSERT_EQ(g.model()->rowCount(), 2);
        EXPECT_EQ(g.Bookmark(), vuelta);
        QList<int> resaltadas;
        for (const QModelIndex& i : g.selectionModel()->selectedRows()) resaltadas << i.row();
        EXPECT_EQ(resaltadas, vuelta < 0 ? QList<int>{} : QList<int>{vuelta});
    }
}
