/*
 * Builds the two group boxes that the withholding and collection registers share, and shows the
 * import reminder. Caja is the one place a line edit gets its control name, its bound column (kept
 * in the DataField property) and its typing limit. MarcoAgente fills a grid with read-only copies
 * of the registration row's columns. MarcoContraparte fills a grid with editable boxes whose
 * columns are the caller's prefix plus a fixed suffix. Each builder creates its own QGridLayout on
 * the box it is given.
 */
#include "agents/RegistroComun.h"

#include "agents/Frm_AgenImportar.h"
#include "platform/AnchoTextos.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "platform/Ventana.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace RegistroComun {

namespace {
// Names the box through NombreControl(nombre, indice). An empty column leaves DataField unset, so
// the box binds to nothing, and a width of 0 or less sets no typing limit through
// FijarAnchoTecleo.
QLineEdit* Caja(const QString& nombre, int indice, const QString& columna, int ancho, QWidget* padre)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(NombreControl(nombre, indice));
    if (!columna.isEmpty()) e->setProperty("DataField", columna);
    if (ancho > 0) FijarAnchoTecleo(e, ancho);
    return e;
}
} // namespace

QLineEdit* MarcoAgente(QGroupBox* f, const QString& columnaNumero, const QString& etiquetaNumero, const QString& numero)
{
    auto* g = new QGridLayout(f);
    // Puts a label at (fila, col) and its box at col + 1, spanning `span` columns. NoFocus keeps
    // tabbing off these copies, which the read-only flag already stops the user from changing.
    auto ro = [&](int indice, const char* columna, const char* texto, int fila, int col, int span = 1) {
        QLineEdit* e = Caja(QStringLiteral("Text1"), indice, QString::fromLatin1(columna), 0, f);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        g->addWidget(new QLabel(QString::fromUtf8(texto), f), fila, col);
        g->addWidget(e, fila, col + 1, 1, span);
        return e;
    };
    // In row 0 the taxpayer spans columns 1 to 5, which leaves columns 6 and 7 for the agent
    // number's caption and box.
    ro(0, "CP01_Contribuyente", "Contribuyente", 0, 0, 5);
    // The number box is limited to 13 characters and filled at once with the caller's number; it
    // is the box handed back.
    QLineEdit* n = Caja(QStringLiteral("Txt_NumAgente"), -1, columnaNumero, 13, f);
    n->setReadOnly(true);
    n->setFocusPolicy(Qt::NoFocus);
    n->setText(numero);
    // The agent's numbers as the registration keeps them (thirteen characters), shown whole.
    AnchoParaElMasLargo(n, {QString(13, QLatin1Char('0'))});
    g->addWidget(new QLabel(etiquetaNumero, f), 0, 6);
    g->addWidget(n, 0, 7);
    ro(35, "CP01_DomFisc_Domicilio", "Domicilio - Calle", 1, 0, 3);
    ro(36, "CP01_DomFisc_DomNumero", "Número", 1, 4);
    ro(37, "CP01_DomFisc_Monoblock", "Monoblock", 1, 6);
    ro(38, "CP01_DomFisc_Planta", "PTA", 2, 0);
    ro(39, "CP01_DomFisc_Depto", "Dpto", 2, 2);
    ro(40, "CP01_DomFisc_Piso", "Piso", 2, 4);
    ro(41, "CP01_DomFisc_Oficina", "Oficina", 2, 6);
    ro(16, "CP01_DomFisc_Te_Caract", "Carac. Te.", 3, 0);
    ro(17, "CP01_DomFisc_Telefono", "Número Te", 3, 2);
    ro(18, "CP01_DomFisc_CodPostal", "C. Postal", 3, 4);
    ro(42, "CP01_DomFisc_Localidad", "Localidad", 4, 0, 3);
    ro(1, "CP01_DomFisc_Provincia", "Provincia", 4, 4, 3);
    // CUIT and gross income both take at most 13 characters and are widened until thirteen zeros
    // fit, so a full number is never shown cut.
    for (QLineEdit* e : {ro(14, "CP01_IngBrut", "Ingresos Brutos", 5, 0), ro(15, "CP01_CUIT", "CUIT", 5, 2)}) {
        FijarAnchoTecleo(e, 13);
        AnchoParaElMasLargo(e, {QString(13, QLatin1Char('0'))});
    }
    ro(9, "CP01_DomFisc_Email", "E-Mail", 5, 4, 3);
    return n;
}

// Every bound column is the prefix plus a suffix: a prefix P binds the street box to P_Domicilio.
// The returned struct hands back the widgets the caller wires up: the search button, the masked
// CUIT and gross-income boxes, and the province list.
Contraparte MarcoContraparte(QGroupBox* f, const QString& p)
{
    Contraparte c;
    auto* g = new QGridLayout(f);
    c.buscar = new QPushButton(QStringLiteral("Buscar Base"), f);
    c.buscar->setObjectName(QStringLiteral("Command1"));
    // Not auto-default, so pressing Enter in a box of the dialog does not fire the search.
    c.buscar->setAutoDefault(false);
    c.contribuyente = Caja(QStringLiteral("Contribuyente"), 0, p + QStringLiteral("_Contribuyente"), 35, f);
    auto mascara = [&](const QString& nombre, const QString& columna) {
        auto* m = new MaskEdBox(f);
        m->setObjectName(NombreControl(nombre, 0));
        m->setProperty("DataField", columna);
        return m;
    };
    c.cuit = mascara(QStringLiteral("CUIT"), p + QStringLiteral("_CUIT"));
    c.ingBrutos = mascara(QStringLiteral("IngBrut"), p + QStringLiteral("_IBrutos"));
    g->addWidget(new QLabel(QStringLiteral("Contribuyente"), f), 0, 0);
    g->addWidget(c.contribuyente, 0, 1, 1, 5);
    g->addWidget(c.buscar, 0, 6, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("C.U.I.T."), f), 1, 0);
    g->addWidget(c.cuit, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("N° I.Brutos"), f), 1, 3);
    g->addWidget(c.ingBrutos, 1, 4, 1, 2);
    // One row of the layout table: control name and index, column suffix, typing limit, caption
    // and grid place; each box goes at col + 1, to the right of its caption.
    struct Def {
        const char* nombre;
        int indice;
        const char* columna;
        int ancho;
        const char* etiqueta;
        int fila, col, span;
    };
    const Def defs[] = {
        {"Text1", 10, "_Domicilio", 50, "Domicilio - Calle", 2, 0, 5},
        {"Entero", 0, "_DomNumero", 6, "Número", 2, 6, 1},
        {"Text1", 8, "_Monoblock", 6, "Monoblock", 3, 0, 1},
        {"Text1", 7, "_Planta", 2, "PTA", 3, 2, 1},
        {"Text1", 5, "_Piso", 2, "Piso", 3, 4, 1},
        {"Text1", 6, "_Depto", 4, "Dpto", 3, 6, 1},
        {"Text1", 4, "_Oficina", 4, "Oficina", 4, 0, 1},
        {"Entero", 100, "_Te_Caract", 8, "Carac. Te.", 4, 2, 1},
        {"Entero", 101, "_Telefono", 10, "Número Te", 4, 4, 1},
        {"Text1", 12, "_CodPostal", 5, "C. Postal", 4, 6, 1},
        {"Text1", 3, "_Localidad", 25, "Localidad", 5, 0, 3},
    };
    for (const Def& d : defs) {
        QLineEdit* e = Caja(QString::fromLatin1(d.nombre), d.indice, p + QString::fromLatin1(d.columna), d.ancho, f);
        g->addWidget(new QLabel(QString::fromUtf8(d.etiqueta), f), d.fila, d.col);
        g->addWidget(e, d.fila, d.col + 1, 1, d.span);
    }
    // Editable so a province can be typed, but NoInsert keeps typed text out of the drop-down's
    // items.
    c.provincia = new QComboBox(f);
    c.provincia->setObjectName(QStringLiteral("Combo1_0"));
    c.provincia->setEditable(true);
    c.provincia->setInsertPolicy(QComboBox::NoInsert);
    c.provincia->setProperty("DataField", p + QStringLiteral("_Provincia"));
    g->addWidget(new QLabel(QStringLiteral("Provincia"), f), 5, 4);
    g->addWidget(c.provincia, 5, 5, 1, 3);
    return c;
}

void Importar(QWidget* dueno, const QString& cp01Id, const QString& tabla, const QString& clave)
{
    // The backup reminder is shown before the import window is opened.
    Dlg::MsgBox(
        QStringLiteral("No olvide de hacer la copia de seguridad del archivo \"Ruduvuz.MDB\" antes de realizar "
                       "la importación de datos.\r\n\r\nAl salir del programa en la ventana \"Backup y "
                       "Recuperación\" existe un botón que permite hacer una copia del archivo \"Ruduvuz.Mdb\" "
                       "en la carpeta \"Archivos\" que está ubicada en el mismo directorio en que está instalado "
                       "el programa..."),
        Dlg::vbInformation, QString(), dueno);
    AbrirImportacion(dueno, cp01Id, tabla, clave);
}

} // namespace RegistroComun
