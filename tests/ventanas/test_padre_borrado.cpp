// Every write that does not go through the bound save, with the row it hangs
// on (a return, a registration row, a taxpayer, a credited row) or the row it
// changes deleted by another program just before: nothing is stored, the row
// is named as gone in the bound save's words, nothing says it went well, and
// the window keeps what it showed.
#include "helper_ventanas.h"

#include "agents/Control_ARPDatos.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenImportar.h"
#include "agents/PagosARP.h"
#include "agents/ReglasCredito.h"
#include "annual/AlmacenCP02.h"
#include "annual/ReglasCP02.h"
#include "monthly/CalculoSid3.h"
#include "monthly/DatosSid3.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/PanelImportacion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/GrillaEnlazada.h"
#include "registration/ReglasCP01.h"
#include "shell/Contrasenas.h"
#include "shell/Esquema.h"
#include "support/Modal.h"
#include "support/Tecleo.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Borrado = AccesoDatos::Borrado;

// Joins folder and name with a slash and writes the bytes over any file already there. A failed
// open is only recorded by the EXPECT, so the case goes on and gets the path back either way.
QString Escribir(const QString& carpeta, const QString& nombre, const QByteArray& contenido)
{
    const QString ruta = carpeta + QStringLiteral("/") + nombre;
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    return ruta;
}

// A line of the agents' withholding register as its import file holds it.
QByteArray LineaRetencion()
{
    // Tab-separated fields in the import file's order, with the amounts written with a comma as
    // the decimal mark and a dot for thousands, as in "2.500,00". The window case joins two copies
    // with CRLF so the import sees two lines.
    return QByteArrayLiteral("1234/5\tGOMEZ ANA\t20-11111111/2\t902-222222/07\tSAN MARTIN\t100\t\t\t\t\t\t0381\t4556677\t"
                             "4000\tCAPITAL\tVALDORA\t10/06/2004\t0001234\tCAPITAL\t10/06/2004\t2.500,00\t1,5\t37,50");
}

// D() is the program's own data access. Otro() is a second raw connection that plays the other
// program: it deletes rows behind the window's back and reads tables to check what was stored.
class PadreBorrado : public ConPerezJuan {
protected:
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& Otro() { return base->Crudo(); } // the other program's connection
    // Runs the statement through the program's own access and expects "OK", reporting the
    // statement when it fails. It then returns UltimaClave, so preparations can aim the other
    // program's delete at exactly that row.
    qlonglong Insertar(const QString& sql, const QVariantList& valores = {})
    {
        EXPECT_EQ(D().Ejecutar(sql, QStringLiteral("OK"), valores), QStringLiteral("OK")) << sql.toStdString();
        return D().UltimaClave();
    }
    // A collection of the taxpayer's filing declared by return 0012345.
    qlonglong Percepcion()
    {
        // Used by the credit-note cases: Frm_AgenCred lists it in TDB_Per, where bookmark 0 picks
        // it. The case about the credited collection deletes every row of this table, which
        // includes this one.
        return Insertar(QStringLiteral("INSERT INTO Form_AgentPercepcion (CP01_ID, AgPer_NumAgPercep, "
                                       "AgPer_Contribuyente, AgPer_Fecha_Percepcion, AgPer_NumFactura, AgPer_BaseImp, "
                                       "AgPer_Alicuota, AgPer_Imp_Percibido, AgPer_FechaDDJJ, AgPer_DDJJNumForm, "
                                       "AgPer_DDJJFechaPres) VALUES (?, '5678/9', 'GOMEZ ANA', ?, '0000077', 1000, 3, 30, "
                                       "?, '0012345', ?)"),
                        {cp01, QDate(2004, 6, 10), QDate(2004, 7, 14), QDate(2004, 7, 14)});
    }
    // One credit row of its own for the cell-edit case. Its key goes into clave, so the other
    // program deletes only that row.
    qlonglong NotaCredito()
    {
        return Insertar(QStringLiteral("INSERT INTO Form_AgentCredito (CP01_ID, AgCre_Contribuyente, AgCre_Importe) "
                                       "VALUES (?, 'GOMEZ ANA', 10)"),
                        {cp01});
    }
    // Every row of a table, as the other program reads it.
    QStringList Volcado(const QString& tabla)
    {
        QStringList r;
        // Each row becomes its fields joined by '|', read through the other connection. Comparing
        // the lists taken before and after a write catches any added, removed or changed row.
        for (const QVariantList& fila : Otro().Filas(QStringLiteral("SELECT * FROM %1").arg(tabla))) {
            QStringList campos;
            for (const QVariant& v : fila) campos << v.toString();
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }
    // A taxpayer of its own for each case: the one before may have lost its rows.
    void Sembrar()
    {
        // Sembrar overwrites the fixture's cmd, cp01 and sid. The case lambdas capture them by
        // reference and read them only when called, so each case's delete statement and window aim
        // at the new taxpayer.
        const SemillaVentanas::Contribuyente c = SemillaVentanas::PerezJuan(D());
        cmd = c.cmd;
        cp01 = c.cp01;
        sid = SemillaVentanas::Mensual(D(), cp01);
    }
};

// What a window shows and will save next, and the write the user starts.
struct Abierta {
    // The shared_ptr keeps the window alive for as long as the Abierta. escribir and foto hold a
    // raw pointer to it, so they must not outlive ventana.
    std::shared_ptr<QWidget> ventana;
    std::function<void()> escribir;
    std::function<QStringList()> foto;
};

TEST_F(PadreBorrado, AWindowsWriteUnderADeletedRowStoresNothingNamesItAndKeepsTheWindow)
{
    // These stand outside the registrations window, which gets their addresses and updates them.
    // They are declared before the cases so they outlive every window, and foto reads them as part
    // of what must not change.
    QLineEdit monto;
    QLabel cantidad;
    struct Caso {
        const char* nombre;
        std::function<QString()> borrar; // what the other program runs
        QString tabla; // where the write stores
        // Which wording the refusal must carry: Padre when the row the write hangs on is gone,
        // Fila when the row it changes is gone.
        Borrado que;
        // Left null for both credit-note cases, and the loop then opens them with nota.
        std::function<Abierta(Dlg::Guion&)> abrir;
    };
    const Caso casos[] = {
        {"importación de registros de CP03", [&] { return QStringLiteral("DELETE FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid); },
         QStringLiteral("Retenciones"), Borrado::Padre,
         [&](Dlg::Guion& guion) {
             // Reset on every opening so the snapshot of the preview begins from known totals.
             monto.setText(QStringLiteral("0,00"));
             cantidad.setText(QStringLiteral("0"));
             auto f = std::make_shared<Frm_Registraciones>(
                 EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                  QStringLiteral("10"), QStringLiteral("2004")});
             f->show();
             Tecleo::Quietud();
             // The path is given to the opening's script before Importar_Click, so the import
             // reads these two lines into the panel's preview. The write under test is the later
             // Com_IngresarDatos_Click.
             guion.Archivo(Escribir(base->Carpeta(), QStringLiteral("registros.txt"),
                                    "17/10/2004\tAJUSTE\t10,00\tAGENTE NORTE SRL\t\r\n"
                                    "18/10/2004\tAJUSTE\t12,00\tAGENTE NORTE SRL\t\r\n"));
             f->Importar_Click();
             Frm_Registraciones* v = f.get();
             return Abierta{f, [v] { v->Com_IngresarDatos_Click(); },
                            [v, &monto, &cantidad] {
                                PanelImportacion* p = v->vsImport;
                                // The snapshot takes the panel's visibility, the record count, one
                                // preview cell, the number of rejections, whether the enter button
                                // is enabled, and the two outer fields. The window must show all
                                // of these unchanged after a refused write.
                                return QStringList{p->isVisible() ? QStringLiteral("panel") : QString(),
                                                   p->Lab_NumReg->text(), p->Muestra.Value(1, 2).toString(),
                                                   QString::number(p->Lst_Rechazos->count()),
                                                   p->Com_IngresarDatos->isEnabled() ? QStringLiteral("ingresar")
                                                                                     : QString(),
                                                   monto.text(), cantidad.text()};
                            }};
         }},
        {"importación del registro de un agente",
         [&] { return QStringLiteral("DELETE FROM Form_Cp01 WHERE CP01_ID = %1").arg(cp01); },
         QStringLiteral("Form_AgentRetencion"), Borrado::Padre,
         [&](Dlg::Guion& guion) {
             auto f = std::make_shared<Frm_AgenImportar>();
             f->MiTabla = QStringLiteral("Form_AgentRetencion");
             f->MiAg_ID = QStringLiteral("AgRet_ID");
             f->CP01_ID->setText(QString::number(cp01));
             // The file is handed over before show because this window asks for it once shown. The
             // wait below gives it up to kPlazo to take the file.
             guion.Archivo(Escribir(base->Carpeta(), QStringLiteral("agente.txt"),
                                    LineaRetencion() + "\r\n" + LineaRetencion()));
             f->show();
             Frm_AgenImportar* v = f.get();
             EXPECT_TRUE(QTest::qWaitFor([v] { return !v->ArchivoElegido.isEmpty(); }, Tecleo::kPlazo));
             return Abierta{f, [v] { v->Com_IngresarDatos_Click(); },
                            [v] {
                                return QStringList{v->isVisible() ? QStringLiteral("abierta") : QString(),
                                                   v->Lab_NumReg->text(), v->ArrayMuestra.Value(1, 0).toString(),
                                                   v->Com_IngresarDatos->isEnabled() ? QStringLiteral("ingresar")
                                                                                     : QString()};
                            }};
         }},
        {"nota de crédito (el agente)", [&] { return QStringLiteral("DELETE FROM Form_Cp01 WHERE CP01_ID = %1").arg(cp01); },
         QStringLiteral("Form_AgentCredito"), Borrado::Padre, nullptr},
        {"nota de crédito (la percepción acreditada)", [] { return QStringLiteral("DELETE FROM Form_AgentPercepcion"); },
         QStringLiteral("Form_AgentCredito"), Borrado::Padre, nullptr},
        {"intereses de CP03", [&] { return QStringLiteral("DELETE FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid); },
         QStringLiteral("Form_Sid3"), Borrado::Fila,
         [&](Dlg::Guion&) {
             auto f = std::make_shared<Frm_SID3>(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
             f->CP01_ID->setText(QString::number(cp01));
             f->show();
             // Made active and let settle so the keys Teclear sends later reach this window.
             QApplication::setActiveWindow(f.get());
             Tecleo::Quietud();
             // Set after showing, so the interest write targets exactly sid, the row the other
             // program then deletes. That is why this case expects Borrado::Fila.
             f->Sid_ID->setText(QString::number(sid));
             // The box already holds the text that escribir types, so a window that keeps what it
             // showed takes the same snapshot after the refusal.
             f->Interes->setText(QStringLiteral("12,50"));
             Frm_SID3* v = f.get();
             return Abierta{f, [v] { Tecleo::Teclear(v->Interes, QStringLiteral("12,50")); },
                            [v] { return QStringList{v->Sid_ID->text(), v->Interes->text()}; }};
         }},
    };
    // Both credit-note cases: one credit picked from the declared collection, then "Guardar".
    auto nota = [&](Dlg::Guion&) {
        // Inserted after Sembrar on each call, so the credit is picked from this taxpayer's fresh
        // collection.
        Percepcion();
        EntradaAgenCred e;
        e.cmdId = cmd;
        e.contribuyente = QStringLiteral("PEREZ JUAN");
        e.numAgenteRet = QStringLiteral("1234/5");
        e.numAgentePer = QStringLiteral("5678/9");
        e.cp01Id = QString::number(cp01);
        auto f = std::make_shared<Frm_AgenCred>(e);
        f->Form_Activate();
        f->TDB_Per->SetBookmark(0);
        // The handler is registered before Elegir(true) opens Frm_AgenCredAdd. When that dialog
        // opens, it types 10 into the amount and clicks Command2, so pending row 0 is filled
        // before Guardar.
        AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
            auto* d = static_cast<Frm_AgenCredAdd*>(w);
            d->Numero(0)->setText(QStringLiteral("10"));
            d->Command2_Click();
        });
        f->Elegir(true);
        Frm_AgenCred* v = f.get();
        return Abierta{f, [v] { v->Cmd_Guardar_Click(); },
                       [v] {
                           QStringList r;
                           // Every column of pending row 0, plus the footer of column 1.
                           for (int c = 0; c < Credito::kColumnas; ++c) r << v->Pendientes().Value(0, c).toString();
                           return r << v->TDBGrid1->FooterText(1);
                       }};
    };

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sembrar();
        // Messages from the opening go to preparacion. guion is created only after the delete, so
        // the check for exactly one message covers the write alone.
        Dlg::Guion preparacion; // the boxes of the opening, if any
        const Abierta a = c.abrir ? c.abrir(preparacion) : nota(preparacion);
        const QStringList antes = a.foto();
        ASSERT_TRUE(Otro().Ejecutar(c.borrar())) << Otro().Error().toStdString();
        // The rows are counted after the delete, so rows removed by the delete itself do not count
        // against the write.
        const qlonglong filas = Otro().Contar(c.tabla);
        Dlg::Guion guion;
        a.escribir();
        Tecleo::Quietud();
        EXPECT_EQ(Otro().Contar(c.tabla), filas);
        const QStringList m = guion.Mensajes();
        const QString todas = m.join(QStringLiteral(" | "));
        EXPECT_EQ(m.size(), 1) << todas.toStdString();
        EXPECT_TRUE(m.value(0).contains(AccesoDatos::TextoBorrado(c.que))) << todas.toStdString();
        // The refusal may not sit beside any success notice, in any letter case.
        EXPECT_FALSE(todas.contains(QStringLiteral("satisfactoriamente"), Qt::CaseInsensitive));
        EXPECT_EQ(a.foto(), antes);
    }
}

// The same refusal from the rules every window's write goes through.
TEST_F(PadreBorrado, ARuleThatWritesUnderADeletedRowStoresNothingAndSaysWhy)
{
    struct Caso {
        const char* nombre;
        std::function<QString()> preparar; // gives what the other program runs
        QString tabla; // where the write stores
        Borrado que;
        // The bool-returning rules map through conMotivo. The others turn their own result, or the
        // last error, into the same empty-or-reason shape.
        std::function<QString()> escribir; // the refusal's text; "" when it went through
    };
    // Shared by each case's preparar and escribir. preparar sets clave and escribir reads it, so
    // the loop must run preparar first.
    qlonglong clave = 0;
    QString motivo;
    // An empty string on success. Otherwise it gives the reason the rule left in motivo, which is
    // cleared for each case so an earlier case's reason cannot pass.
    auto conMotivo = [&](bool hecho) { return hecho ? QString() : motivo; };
    const Caso casos[] = {
        {"líneas de CP03", [&] { return QStringLiteral("DELETE FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid); },
         QStringLiteral("Form_Sid3_Act"), Borrado::Padre,
         [&] {
             XArrayDB a;
             // Rows 0 to kFilas - 1 and columns 0 to ColZirodozo, with only row 0's code filled,
             // so the rule has exactly one line to store.
             a.ReDim(0, CalculoSid3::kFilas - 1, 0, CalculoSid3::ColZirodozo);
             a.SetValue(0, CalculoSid3::ColCodigo, QStringLiteral("100001"));
             return conMotivo(DatosSid3::GuardarLineas(D(), sid, a, &motivo));
         }},
        {"actividades de CP02",
         [&] {
             // The program's own access creates the return, and the other program deletes it. The
             // lines then point at a CP02 key that no longer exists.
             clave = Insertar(QStringLiteral("INSERT INTO CP02 (CP01_ID) VALUES (?)"), {cp01});
             return QStringLiteral("DELETE FROM CP02 WHERE CP02_ID = %1").arg(clave);
         },
         QStringLiteral("Cp02_ImpAnual"), Borrado::Padre,
         [&] {
             XArrayDB t;
             t.ReDim(0, CP02::kFilasImpAnual - 1, 0, CP02::kColumnasImpAnual - 1);
             t.SetValue(0, CP02::ColCodigo, QStringLiteral("11"));
             return conMotivo(CP02::GuardarLineasImpAnual(clave, t, &motivo));
         }},
        {"anticipos de CP02",
         [&] {
             clave = Insertar(QStringLiteral("INSERT INTO CP02 (CP01_ID) VALUES (?)"), {cp01});
             return QStringLiteral("DELETE FROM CP02 WHERE CP02_ID = %1").arg(clave);
         },
         QStringLiteral("Cp02_AnticMin"), Borrado::Padre,
         [&] {
             XArrayDB t;
             t.ReDim(0, CP02::kFilasAnticipo - 1, 0, CP02::kColumnasAnticipo - 1);
             return conMotivo(CP02::GuardarLineasAnticipo(clave, t, &motivo));
         }},
        {"aperturas copiadas a un trámite nuevo",
         [&] {
             // A shop under the existing cp01 gives the copy something to carry over. The new
             // Form_Cp01 row is the target, and the other program deletes it.
             Insertar(QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre) VALUES (?, 'KIOSCO')"),
                      {cp01});
             clave = Insertar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres) VALUES (?, ?)"),
                              {cmd, QDate(2004, 11, 9)});
             return QStringLiteral("DELETE FROM Form_Cp01 WHERE CP01_ID = %1").arg(clave);
         },
         QStringLiteral("Form_Cp01_Comercios"), Borrado::Padre,
         [&] {
             const CP01::ResultadoCopia r = CP01::CopiarComercios(D(), cp01, clave);
             return r.ok ? QString() : r.error;
         }},
        {"declaración de pagos", [&] { return QStringLiteral("DELETE FROM CMD WHERE CMD_ID = %1").arg(cmd); },
         QStringLiteral("Form_ARP"), Borrado::Padre,
         [&] {
             const PagosARP::Declaracion d{cmd, QStringLiteral("Retención"), QDate(2004, 10, 1), QDate(2004, 10, 31),
                                           QStringLiteral("10/2004")};
             return conMotivo(PagosARP::Marcar(D(), d, QStringLiteral("0012345"), QDate(2004, 11, 9), &motivo));
         }},
        {"borrado de una declaración", [&] { return QStringLiteral("DELETE FROM CMD WHERE CMD_ID = %1").arg(cmd); },
         QStringLiteral("Form_ARP"), Borrado::Padre,
         [&] {
             // Only Retiro::Hecho counts as done. Every other outcome must come back with the
             // deletion named in motivo.
             return conMotivo(ControlARP::BorrarDDJJ(ControlARP::Operacion::Retencion, QStringLiteral("Retención"),
                                                     QStringLiteral("0012345"), cmd,
                                                     &motivo) == ControlARP::Retiro::Hecho);
         }},
        {"clave de un contribuyente",
         [&] {
             // The column start-up adds to the file.
             Insertar(Esquema::SentenciaColumnaClave());
             // The key column is added first, so GrabarClave can fail only because the CMD row
             // itself is gone. That is why this case expects Borrado::Fila.
             return QStringLiteral("DELETE FROM CMD WHERE CMD_ID = %1").arg(cmd);
         },
         QStringLiteral("CMD"), Borrado::Fila,
         [&] { return Contrasenas::GrabarClave(cmd, QStringLiteral("secreta")) ? QString() : D().UltimoError(); }},
        {"celda de una nota de crédito",
         [&] {
             clave = NotaCredito();
             return QStringLiteral("DELETE FROM Form_AgentCredito WHERE AgCre_ID = %1").arg(clave);
         },
         QStringLiteral("Form_AgentCredito"), Borrado::Fila,
         [&] {
             // The cell edit counts as done only when it returns Edicion::Hecha.
             return Credito::Escribir(D(), clave, QStringLiteral("Contribuyente"), QStringLiteral("OTRO"), &motivo) ==
                     Credito::Edicion::Hecha
                 ? QString()
                 : motivo;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sembrar();
        motivo.clear();
        ASSERT_TRUE(Otro().Ejecutar(c.preparar())) << Otro().Error().toStdString();
        // What is stored once the other program is done: a refused write leaves it so.
        const QStringList antes = Volcado(c.tabla);
        const QString rechazo = c.escribir();
        // A rule that reports success returns an empty string, which cannot contain the deletion
        // wording, so that outcome fails here too.
        EXPECT_TRUE(rechazo.contains(AccesoDatos::TextoBorrado(c.que))) << rechazo.toStdString();
        EXPECT_EQ(Volcado(c.tabla), antes);
    }
}

} // namespace
