// The lists of the agents' windows read while another program holds the
// data file past the wait, driven on a real X server by the user's clicks
// and keys: the payments' "Buscar", the withholding and collection
// registers' search (a name typed, then Enter), the credit notes' list (its
// "Buscar" and its choice of the records shown). Each failed read shows its
// cause on the screen (the status strip, read from pictures of the screen as
// the X server shows it), and leaves the window as it was: the record on screen
// under its own key, the lists, what is enabled and shown. With the file
// free again, each button does what the window showed: "Guardar" stores the
// record shown over its own row (no second row anywhere), the search finds
// it again, "Borrar" deletes the row that was chosen.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "AgenteEnX.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "helper_percepcion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/Grilla.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "support/AvisoEnPantalla.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/EsperaEnVentana.h"
#include "support/EventosX.h"
#include "support/FallaProvocada.h"
#include "support/FranjaEnVentana.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kErrorDatos = QStringLiteral("Error al acceder a la base de datos...");

// What the user sees of a window and may act on: every named control,
// whether it is enabled and shown, its text or choice; the lists and grids
// with their rows and current row. The status strip is left out (it shows
// the failure).
QString Foto(QWidget* v)
{
    QStringList t;
    for (QWidget* w : v->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || n == QLatin1String("Mensaje") || w->window() != v)
            continue;
        QString s = n + (w->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off")) +
            (w->isVisibleTo(v) ? QString() : QStringLiteral(" hidden"));
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            s += QStringLiteral(" [%1] %2 |").arg(c->currentIndex()).arg(c->currentText());
            for (int i = 0; i < c->count(); ++i) s += c->itemText(i) + QLatin1Char('=') + c->itemData(i).toString() + QLatin1Char('|');
        } else if (auto* l = qobject_cast<QListWidget*>(w)) {
            s += QStringLiteral(" [%1] |").arg(l->currentRow());
            for (int i = 0; i < l->count(); ++i)
                s += l->item(i)->text() + QLatin1Char('=') + l->item(i)->data(Qt::UserRole).toString() + QLatin1Char('|');
        } else if (auto* g = qobject_cast<QAbstractItemView*>(w)) {
            if (QAbstractItemModel* m = g->model()) {
                s += QStringLiteral(" [%1] |").arg(g->currentIndex().row());
                for (int f = 0; f < m->rowCount(); ++f)
                    for (int c = 0; c < m->columnCount(); ++c) s += m->index(f, c).data().toString() + QLatin1Char('|');
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->isCheckable()) s += b->isChecked() ? QStringLiteral(" x") : QStringLiteral(" -");
        } else if (const QVariant texto = w->property("text"); texto.isValid()) {
            s += QLatin1Char('=') + texto.toString();
        } else if (auto* m = qobject_cast<MaskEdBox*>(w)) {
            s += QLatin1Char('=') + m->Text();
        }
        t << s;
    }
    return t.join(QLatin1Char('\n'));
}

// One list of the table.
struct Lectura {
    std::string nombre;
    Ventana* ventana = nullptr;
    // What the user does before the read (typing a name to search); may be empty.
    std::function<void()> antes = {};
    // The user's click or key that reads the list.
    std::function<bool()> hacer = {};
    // The program's own wait (20 s) instead of the short one.
    bool plazoPropio = false;
    // The file free again: the buttons do what the window showed.
    std::function<void()> despues = {};
};

class LecturasRetenidasX : public AgenteEnX {
protected:
    qlonglong Contar(const QString& tabla, const QString& condicion = QString())
    {
        return base->Crudo().Contar(tabla, condicion);
    }
    QString Filas(const QStringList& tablas) { return EsperaEnVentana::Filas(*base, tablas); }
    void Mostrar(Ventana& v)
    {
        v.resize(1000, 700);
        v.show();
        ASSERT_TRUE(EventosX::Activa(&v));
    }

    // The list read under a hold past the wait, then the file free.
    void Probar(const Lectura& l)
    {
        SCOPED_TRACE(l.nombre);
        Ventana& v = *l.ventana;
        const int plazo = l.plazoPropio ? EsperaEnVentana::kPlazoPropio : EsperaEnVentana::kPlazoCorto;
        sqlite3* db = base->Datos().Manejador();
        const int plazoAntes = EsperaDatos::Plazo(db);
        EsperaDatos::FijarPlazo(db, plazo);
        if (l.antes) l.antes();
        const QString antes = Foto(&v);
        const QString filas = Filas(tablas);
        const QString falla = Dlg::ConMotivo(kErrorDatos, MotivoFalla::kBloqueo);
        {
            AvisoEnPantalla aviso(&v, falla, true);
            ASSERT_TRUE(aviso.Valido()) << aviso.Error().toStdString();
            BloqueoExterno otro(base->Archivo(), true);
            ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
            aviso.Vigilar();
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_TRUE(l.hacer());
            const qint64 duro = reloj.elapsed();
            EXPECT_GE(duro, plazo) << "it did not wait for the file";
            EXPECT_LT(duro, plazo * 3 / 2 + 2000) << "it waited more than once";
            // The cause on the screen, as the X server shows it.
            EventosX::Esperar([&] { return aviso.YaVisto(); }, 10000, false);
            aviso.Terminar();
            EXPECT_TRUE(aviso.Visto());
            EXPECT_TRUE(FallaALaVista(v, falla));
            CapturaDePantalla(&v, QStringLiteral("lectura_retenida_") + v.objectName());
            // No box: the strip tells it.
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(Foto(&v).toStdString(), antes.toStdString());
        }
        // Nothing stored or changed (read once the other program let go).
        EXPECT_EQ(Filas(tablas).toStdString(), filas.toStdString());
        EsperaDatos::FijarPlazo(db, plazoAntes);
        guion.Olvidar();
        l.despues();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        guion.Olvidar();
    }

    const QStringList tablas = {QStringLiteral("Form_ARP"), QStringLiteral("Form_AgentRetencion"),
                                QStringLiteral("Form_AgentPercepcion"), QStringLiteral("Form_AgentCredito"),
                                QStringLiteral("Form_PFP")};
    Regional::Alcance perfil{Regional::Perfil{}};
    Dlg::Guion guion;
};

// A name typed into the register's search box, as the user types it over what it shows.
void TeclearBusqueda(QComboBox* c, const QString& texto)
{
    ASSERT_TRUE(EventosX::Enfocar(c));
    c->lineEdit()->selectAll();
    ASSERT_TRUE(EventosX::Escribir(texto));
}

TEST_F(LecturasRetenidasX, AFailedListReadLeavesTheWindowAsItWasAndSaysWhy)
{
    AccesoDatos& d = base->Datos();
    const QString cp01 = QString::number(agente.cp01);
    const QString nombre = QStringLiteral("AGENTE DE PRUEBA SA");

    // ---- The payments: a payment stored, found by "Buscar". ----
    Frm_ARP arp(EntradaARP{agente.cmd, nombre, cp01});
    Mostrar(arp);
    arp.Form_Activate();
    arp.Option3d1[1]->click();
    arp.MaskDesde_GotFocus();
    arp.MaskDesde->SetText(QStringLiteral("11/2004"));
    ASSERT_TRUE(arp.MaskDesde_Validate());
    arp.MaskDesde_LostFocus();
    arp.Fecha_GotFocus(0);
    arp.Fecha(0)->setText(QStringLiteral("09/12/2004"));
    arp.Fecha_Validate(0);
    arp.Fecha_LostFocus(0);
    EsperaEnVentana::Teclear(arp.Numero(2), QStringLiteral("100"), true);
    ASSERT_TRUE(EventosX::Clic(arp.Cmd_Guardar));
    ASSERT_EQ(Contar(QStringLiteral("Form_ARP")), 1);
    ASSERT_TRUE(EventosX::Clic(arp.Cmb_Buscar));
    const QString pago = arp.ARP_ID->text();
    ASSERT_GT(pago.toLongLong(), 0);
    ASSERT_FALSE(arp.Frame1[1]->isEnabled());
    Probar({.nombre = "payments: Buscar",
            .ventana = &arp,
            .hacer = [&] { return EventosX::Clic(arp.Cmb_Buscar); },
            .plazoPropio = true,
            .despues =
                [&] {
                    // The stored payment is stored again over its own row.
                    ASSERT_TRUE(EventosX::Clic(arp.Cmd_Guardar));
                    EXPECT_EQ(arp.ARP_ID->text(), pago);
                    EXPECT_EQ(Contar(QStringLiteral("Form_ARP")), 1);
                    EXPECT_FALSE(arp.Frame1[1]->isEnabled());
                    ASSERT_TRUE(EventosX::Clic(arp.Cmb_Buscar));
                    EXPECT_EQ(arp.Cbox_Buscar->count(), 1);
                    EXPECT_EQ(arp.ARP_ID->text(), pago);
                    EXPECT_EQ(arp.Numero(2)->text(), QStringLiteral("100,00"));
                }});
    arp.close();

    // ---- The two registers: a row found by its name's beginning and Enter. ----
    Retencion r;
    r.nombre = QStringLiteral("ANDRADE LUIS");
    const qlonglong ret = NuevaRetencion(d, agente.cp01, r);
    Percepcion p;
    p.nombre = QStringLiteral("ANDRADE LUIS");
    const qlonglong per = NuevaPercepcion(d, agente.cp01, p);
    struct Registro {
        const char* nombre;
        std::unique_ptr<VentanaRegistro> ventana;
        QLabel* clave;
        QString tabla;
        qlonglong fila;
    };
    auto* fRet = new Frm_AgenRet(EntradaAgenRet{agente.cmd, nombre, QStringLiteral("1234/5"), cp01});
    auto* fPer = new Frm_AgenPer(EntradaAgenPer{agente.cmd, nombre, QStringLiteral("5678/9"), cp01});
    Registro registros[] = {
        {"withholdings: AN and Enter", std::unique_ptr<VentanaRegistro>(fRet), fRet->AgRet_ID,
         QStringLiteral("Form_AgentRetencion"), ret},
        {"collections: AN and Enter", std::unique_ptr<VentanaRegistro>(fPer), fPer->AgPer_ID,
         QStringLiteral("Form_AgentPercepcion"), per},
    };
    for (Registro& reg : registros) {
        VentanaRegistro& f = *reg.ventana;
        Mostrar(f);
        ASSERT_TRUE(EventosX::Esperar([&] { return !f.Cmd_ID->text().isEmpty(); }));
        TeclearBusqueda(f.Cbox_Buscar, QStringLiteral("AN"));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
        ASSERT_EQ(reg.clave->text().toLongLong(), reg.fila);
        const QString cuit = f.CUIT0->Text();
        Probar({.nombre = reg.nombre,
                .ventana = &f,
                .antes = [&] { TeclearBusqueda(f.Cbox_Buscar, QStringLiteral("AN")); },
                .hacer = [&] { return EventosX::Teclas({QStringLiteral("Return")}); },
                .despues =
                    [&] {
                        const qlonglong n = Contar(reg.tabla);
                        ASSERT_TRUE(EventosX::Clic(f.Cmd_Guardar));
                        EXPECT_EQ(reg.clave->text().toLongLong(), reg.fila);
                        EXPECT_EQ(Contar(reg.tabla), n);
                        TeclearBusqueda(f.Cbox_Buscar, QStringLiteral("AN"));
                        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
                        EXPECT_EQ(f.Cbox_Buscar->count(), 1);
                        EXPECT_EQ(reg.clave->text().toLongLong(), reg.fila);
                        EXPECT_EQ(f.CUIT0->Text(), cuit);
                    }});
        f.close();
    }

    // ---- The credit notes: the list of the stored ones, the second chosen. ----
    for (const char* factura : {"0000011", "0000022"})
        ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Form_AgentCredito (CP01_ID, AgCre_NumFactura, AgCre_Importe, "
                                            "AgCre_Fecha, AgCre_Contribuyente) VALUES (?, ?, 5, ?, 'PEREZ JUAN')"),
                             QStringLiteral("OK"), {agente.cp01, QString::fromLatin1(factura), QDate(2004, 7, 1)}),
                  QStringLiteral("OK"));
    Frm_AgenCred cred(EntradaCreditos(agente));
    Mostrar(cred);
    ASSERT_TRUE(EventosX::Clic(cred.Cmb_Buscar));
    ASSERT_TRUE(EventosX::Esperar([&] { return cred.vsVerImprimir->isVisible() && cred.Creditos().size() == 2; }));
    // "Ver todos los registros": the choice goes back to what the list shows.
    Probar({.nombre = "credit notes: all the records",
            .ventana = &cred,
            .hacer = [&] { return EventosX::Clic(cred.Opt_TipoSelec[1]); },
            .despues =
                [&] {
                    ASSERT_TRUE(EventosX::Clic(cred.Opt_TipoSelec[1]));
                    EXPECT_TRUE(cred.Opt_TipoSelec[1]->isChecked());
                    EXPECT_FALSE(cred.Cmd_Imprimir->isEnabled());
                    EXPECT_EQ(cred.Creditos().size(), 2u);
                    ASSERT_TRUE(EventosX::Clic(cred.Opt_TipoSelec[0]));
                    EXPECT_TRUE(cred.Cmd_Imprimir->isEnabled());
                }});
    cred.TDB_Credito->SetBookmark(1);
    const qlonglong elegido = cred.Creditos()[1].id;
    Probar({.nombre = "credit notes: Buscar",
            .ventana = &cred,
            .hacer = [&] { return EventosX::Clic(cred.Cmd_BuscarReg); },
            .despues =
                [&] {
                    // "Borrar" takes the credit note the list showed chosen.
                    guion.Boton(Dlg::vbYes);
                    ASSERT_TRUE(EventosX::Clic(cred.Cmd_Borrar));
                    EXPECT_EQ(Contar(QStringLiteral("Form_AgentCredito")), 1);
                    EXPECT_EQ(Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_ID = %1").arg(elegido)), 0);
                    ASSERT_EQ(cred.Creditos().size(), 1u);
                    guion.Olvidar();
                }});
    cred.close();
}

} // namespace
