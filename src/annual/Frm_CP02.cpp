/*
 * Edits one annual CP02 return belonging to a Form_Cp01 filing of the taxpayer keyed by Cmd_ID. It
 * builds a frame of read-only registration fields, a tab widget with a period page, two grids and
 * two more pages, and a side list of stored returns. The constructor builds, connects and runs
 * Form_Load; the first non-spontaneous show queues Form_Activate, which reads the registration
 * row, clears the return's fields, fills the list and loads its first return. Choosing a list item
 * reads the whole return into local arrays before the window takes any of it. The busy flag
 * Procesando() keeps list handlers from reloading while code changes the list, and the other pages
 * stay hidden until a period is accepted or a stored return is loaded.
 */
#include "annual/Frm_CP02.h"

#include "annual/ActividadesCP02.h"
#include "annual/AlmacenCP02.h"
#include "annual/ReglasCP02.h"
#include "platform/AccesoDatos.h"
#include "platform/AnchoTextos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
#include "platform/FilaGuardada.h"
#include "platform/ListaDatos.h"
#include "platform/PrimerCampo.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/AbrirModulos.h"
#include "shell/Calculadora.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

    namespace
{
    // Joins the lines of the multi-line messages shown in dialogs.
    const QString CrLf = QStringLiteral("\r\n");
    // The one message for a return found gone, shown by existe, Cmd_Borrar_Click and
    // Cmd_AcepPeriodo_Click alike.
    const QString kPeriodoBorrado =
        QStringLiteral("El período ya no está almacenado: otro programa lo borró...");

    // The list's SELECT and FROM are shared by ConsultaLista and the duplicate check in
    // Cmd_AcepPeriodo_Click, which each append their own WHERE and ORDER BY; the first column is a
    // constant caption, not a stored value.
    const QString kSelectLista = QStringLiteral("Select 'Período' as Periodo, CP02_Periodo, CP02_Tramite, CP02_ID ");
    // The joins let CP02 rows be filtered on Form_Cp01.Cmd_ID, the taxpayer key the window gets
    // from its opener.
    const QString kFromLista =
        QStringLiteral(" FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN CP02 ON "
                       "Form_Cp01.CP01_ID = CP02.CP01_ID ");

    // The registration data shown for reference: index, caption, column, and
    // the widest text the registration lets it hold (empty: the box takes
    // what room its line leaves; "*": the longest value of its table).
    struct CampoRegistro {
        // The suffix given to NombreControl with the family "Text1", so Text1(indice) finds the
        // box built for this entry.
        int indice;
        const char *caption, *columna, *muestra;
    };
    // The entries are consumed in order by the per-line counts below: 1 + 7 + 5 + 4 = 17, which is
    // exactly the number listed here, so adding or removing an entry means changing those counts
    // too. A "*" entry with indice 1 is sized from Provincias; any other "*" entry is sized from
    // Cond_Iva.
    const CampoRegistro kRegistro[] = {
        {0, "Contribuyente", "CP01_Contribuyente", ""},
        {35, "Domicilio - Calle", "CP01_DomFisc_Domicilio", ""},
        {36, "Número", "CP01_DomFisc_DomNumero", "000000"},
        {37, "Monoblock", "CP01_DomFisc_Monoblock", "WWWWWW"},
        {38, "PTA", "CP01_DomFisc_Planta", "WW"},
        {39, "Dpto", "CP01_DomFisc_Depto", "WWWW"},
        {40, "Piso", "CP01_DomFisc_Piso", "00"},
        {41, "Oficina", "CP01_DomFisc_Oficina", "WWWW"},
        {16, "Carac. Te.", "CP01_DomFisc_Te_Caract", "000000"},
        {17, "Número Te", "CP01_DomFisc_Telefono", "00000000000000"},
        {18, "C. Postal", "CP01_DomFisc_CodPostal", "00000"},
        {42, "Localidad", "CP01_DomFisc_Localidad", ""},
        {1, "Provincia", "CP01_DomFisc_Provincia", "*"},
        {2, "Ingresos Brutos", "CP01_IngBrut", "000-000000/00"},
        {3, "CUIT", "CP01_CUIT", "00-00000000/0"},
        {5, "Cierre Ejercicio", "CP01_RegPubCom_FechaCierre", "00/00"},
        {4, "Cond. IVA", "CP01_RegPubCom_CondIVA", "*"},
    };
    // How many of them go on each line of the frame: the name, the street,
    // the rest of the address, the tax data.
    const int kRegistroPorLinea[] = {1, 7, 5, 4};

    // The values of a list table, for the width of the box that shows one.
    QStringList ValoresDeTabla(const QString& sql)
    {
        // An empty list is returned when the query cannot be opened, so the box then gets no width
        // from the table.
        QStringList r;
        Recordset rs;
        // AbrirConsulta answers 1 when the recordset is open; only the first column of each row is
        // read.
        if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1) return r;
        for (; !rs.Eof(); rs.MoveNext()) r << rs.Campo(0).toString();
        return r;
    }

    // A hidden label that carries a key or a value for code; with a column name it is bound
    // through DataField, without one (Cmd_ID) it is set only by code.
    QLabel* oculta(QWidget * padre, const QString& nombre, const QString& columna)
    {
        auto* l = new QLabel(padre);
        l->setObjectName(nombre);
        if (!columna.isEmpty()) l->setProperty("DataField", columna);
        l->hide();
        return l;
    }

    // The name built from family and index is what the Text1, Text2, Entero, Numero and Fecha
    // accessors look up, so two boxes of one family must never share an index.
    QLineEdit* campo(QWidget * padre, const QString& familia, int indice, const QString& columna, int largo)
    {
        auto* e = new QLineEdit(padre);
        e->setObjectName(NombreControl(familia, indice));
        if (!columna.isEmpty()) e->setProperty("DataField", columna);
        // A positive largo caps what can be typed; 0 leaves the box uncapped.
        if (largo > 0) FijarAnchoTecleo(e, largo);
        // Date boxes are marked by tag so the platform can treat them as dates.
        if (familia == QLatin1String("Fecha")) FijarTag(e, QStringLiteral("Fecha"));
        const int ancho = e->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // The minimum width is the width of one digit times largo clamped to 4..16, plus 12
        // pixels: largo 10 gives ten digits + 12, largo 0 is taken as 12 digits, largo 20 is cut
        // to 16.
        e->setMinimumWidth(ancho * qBound(4, largo > 0 ? largo : 12, 16) + 12);
        return e;
    }
} // namespace

// ---- Construction ------------------------------------------------------------------

Frm_CP02::Frm_CP02(const EntradaCP02& entrada, QWidget* padre) : Ventana(padre), entrada_(entrada)
{
    // The object name is set first so platform code that works by names finds this window.
    setObjectName(QStringLiteral("Frm_CP02"));
    setWindowTitle(QStringLiteral("Formulario CP02"));
    // The context Com_Help_Click passes to Ayuda::Mostrar.
    SetHelpContextID(1020);
    SetVentanaDeDatos(true);
    // Widgets are built before conectar wires them and before Form_Load reads the tab titles; the
    // order cannot change.
    construir();
    conectar();
    Form_Load();
}

Frm_CP02::~Frm_CP02()
{
    // The busy flag set while loading is the program's: a window closed before
    // its first activation must not leave it set.
    if (!Activado) Procesando() = false;
}

void Frm_CP02::construir()
{
    resize(1010, 690);
    Cuerpo = new QVBoxLayout(this);
    Cuerpo->setContentsMargins(8, 8, 8, 4);

    // Cmd_ID has no column: Form_Activate fills it from entrada_.cmdId, and every query keyed on
    // the taxpayer reads it through clave().
    Cmd_ID = oculta(this, QStringLiteral("Cmd_ID"), QString());
    CP01_ID = oculta(this, QStringLiteral("CP01_ID"), QStringLiteral("CP01_ID"));
    // CP02_ID holds the key of the return shown; the code throughout takes 0 as "no stored return"
    // and a positive value as a stored one.
    CP02_ID = oculta(this, QStringLiteral("CP02_ID"), QStringLiteral("CP02_ID"));
    // Holds the kind of return as text in CP02_Tramite; OptionResul_Change mirrors it into the two
    // radio buttons, and Option3D1_Click writes it back.
    OptionResul0 = oculta(this, QStringLiteral("OptionResul_0"), QStringLiteral("CP02_Tramite"));

    // ---- "Datos Referenciales del Agente"
    FrameDatos = new QGroupBox(QStringLiteral("Datos Referenciales del Agente"), this);
    FrameDatos->setObjectName(QStringLiteral("FrameDatos"));
    {
        auto* g = new QGridLayout(FrameDatos);
        g->setHorizontalSpacing(6);
        g->setVerticalSpacing(4);
        // k runs over kRegistro across all four lines, while n counts the entries of the current
        // line.
        int k = 0;
        for (int fila = 0; fila < 4; ++fila) {
            auto* linea = new QHBoxLayout;
            linea->setSpacing(6);
            for (int n = 0; n < kRegistroPorLinea[fila]; ++n, ++k) {
                const CampoRegistro& c = kRegistro[k];
                auto* l = new QLabel(QString::fromUtf8(c.caption), FrameDatos);
                QLineEdit* e = campo(FrameDatos, QStringLiteral("Text1"), c.indice, QString::fromLatin1(c.columna), 0);
                // The registration is only shown here; its values come from leerRegistro.
                e->setReadOnly(true);
                // Click-only focus keeps the reference boxes out of the Tab order, so Tab moves
                // between the fields of the return.
                e->setFocusPolicy(Qt::ClickFocus);
                l->setBuddy(e);
                const QString muestra = QString::fromLatin1(c.muestra);
                // Three width rules: "*" fits the longest value of a table, a fixed sample fits
                // that sample and no more, and an empty sample leaves the width to the layout.
                if (muestra == QLatin1String("*"))
                    AnchoParaElMasLargo(e, ValoresDeTabla(c.indice == 1 ? QStringLiteral("Select Provincia From Provincias")
                                                                        : QStringLiteral("Select CondIva From Cond_Iva")));
                else if (!muestra.isEmpty()) {
                    AnchoParaElMasLargo(e, {muestra});
                    // Pinning the maximum to the minimum keeps fixed-format boxes such as the CUIT
                    // from growing with the window.
                    e->setMaximumWidth(e->minimumWidth());
                }
                linea->addWidget(l);
                // Stretch factors share the spare room of a line: empty-sample boxes take 3 parts,
                // table-sized ones 1, fixed ones none.
                linea->addWidget(e, muestra.isEmpty() ? 3 : (muestra == QLatin1String("*") ? 1 : 0));
            }
            g->addLayout(linea, fila, 0);
        }
    }
    Cuerpo->addWidget(FrameDatos);

    auto* medio = new QHBoxLayout;
    // Stretch 1 gives the tabs and list all the vertical room the reference frame leaves.
    Cuerpo->addLayout(medio, 1);

    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    medio->addWidget(vsIndexTab1, 1);

    // ---- Page 0: "Período"
    {
        auto* pag = new QWidget;
        auto* l = new QVBoxLayout(pag);
        auto* fila = new QHBoxLayout;
        auto* cap = new QLabel(QStringLiteral("Período a Liquidar"), pag);
        // Entero(0) is the period; editing it by hand sets cambioPeriodo_, which
        // Cmd_AcepPeriodo_Click reads.
        QLineEdit* periodo = campo(pag, QStringLiteral("Entero"), 0, QStringLiteral("CP02_Periodo"), 0);
        // Wide enough for nine digits plus 16 pixels of frame.
        periodo->setMaximumWidth(periodo->fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16);
        cap->setBuddy(periodo);
        fila->addWidget(cap);
        fila->addWidget(periodo);
        fila->addStretch(1);
        l->addLayout(fila);
        auto* marco = new QGroupBox(QStringLiteral("Tipo de Trámite"), pag);
        marco->setObjectName(QStringLiteral("Frame_Tramite"));
        auto* lm = new QHBoxLayout(marco);
        // The captions are data as well as labels: Option3D1_Click stores them in CP02_Tramite,
        // and Cmd_AcepPeriodo_Click compares and queries with them, so renaming one changes what
        // is stored and found.
        const char* tipos[] = {"Original", "Rectificativa"};
        for (int i = 0; i < 2; ++i) {
            Option3D1[i] = new QRadioButton(QString::fromLatin1(tipos[i]), marco);
            Option3D1[i]->setObjectName(NombreControl(QStringLiteral("Option3D1"), i));
            // A kind may be none: pressing the selected option deselects it.
            Option3D1[i]->setAutoExclusive(false);
            lm->addWidget(Option3D1[i]);
        }
        lm->addStretch(1);
        l->addWidget(marco);
        Cmd_AcepPeriodo = new QPushButton(QStringLiteral("&Aceptar"), pag);
        Cmd_AcepPeriodo->setObjectName(QStringLiteral("Cmd_AcepPeriodo"));
        auto* fb = new QHBoxLayout;
        fb->addWidget(Cmd_AcepPeriodo);
        fb->addStretch(1);
        l->addLayout(fb);
        l->addStretch(1);
        vsIndexTab1->addTab(pag, QStringLiteral("Período"));
    }

    // Inserts pages 1 and 2, so the tab order becomes Período, Zirodozo Anual, Anticip. e Imp.
    // Min., Deter. Saldo, Act. Exentas.
    construirGrillas();

    // ---- Page 3: "Deter. Saldo"
    {
        auto* pag = new QWidget;
        auto* l = new QVBoxLayout(pag);
        auto* marco = new QGroupBox(QStringLiteral("Las Actividades Incluyen"), pag);
        marco->setObjectName(QStringLiteral("Frame_Minimos"));
        auto* lm = new QVBoxLayout(marco);
        const char* minimos[] = {"Mínimo Mensuales", "Mínimo Anuales", "Mínimo Mensuales y Anuales"};
        // These three share a parent and so stay auto-exclusive; each click recomputes the monthly
        // totals.
        for (int i = 0; i < 3; ++i) {
            Option1[i] = new QRadioButton(QString::fromUtf8(minimos[i]), marco);
            Option1[i]->setObjectName(NombreControl(QStringLiteral("Option1"), i));
            lm->addWidget(Option1[i]);
        }
        l->addWidget(marco);
        auto* g = new QGridLayout;
        // Each row is a read-only right-aligned Numero box; the indices used here (4, 5, 7, 0, 1)
        // stay clear of the 10 to 52 the exemption page uses for the same family.
        auto fila = [&](int r, const QString& caption, int indice, const QString& columna) {
            QLineEdit* e = campo(pag, QStringLiteral("Numero"), indice, columna, 0);
            AnchoParaCifra(e, Dinero::kEnterosExactos); // a balance of the year's figures
            e->setReadOnly(true);
            e->setAlignment(Qt::AlignRight);
            auto* c = new QLabel(caption, pag);
            c->setBuddy(e);
            g->addWidget(c, r, 0, Qt::AlignRight);
            g->addWidget(e, r, 1);
        };
        fila(0, QStringLiteral("Zirodozo"), 4, QStringLiteral("CP02_Saldo_Zirodozo"));
        g->addWidget(new QLabel(QStringLiteral("MENOS:"), pag), 1, 0);
        fila(2, QStringLiteral("Retenciones y Otros Pagos"), 5, QStringLiteral("CP02_Saldo_Retenciones"));
        fila(3, QStringLiteral("Importe Depositado sin recargos"), 7, QStringLiteral("CP02_Saldo_ImpDepos"));
        fila(4, QStringLiteral("Saldo a favor de Tesca"), 0, QStringLiteral("CP02_Saldo_FavorTesca"));
        fila(5, QStringLiteral("Saldo a favor del Contribuyente"), 1, QStringLiteral("CP02_Saldo_FavorContrib"));
        // The empty third column takes the spare width, so labels and boxes stay packed on the
        // left.
        g->setColumnStretch(2, 1);
        l->addLayout(g);
        l->addStretch(1);
        vsIndexTab1->addTab(pag, QStringLiteral("Deter. Saldo"));
    }

    // ---- Page 4: "Act. Exentas"
    {
        auto* pag = new QWidget;
        auto* g = new QGridLayout(pag);
        const char* titulos[] = {"Norma Legal",
                                 "Número",
                                 "Año",
                                 "%",
                                 "Fecha de Inicio",
                                 "Fecha de Finalización",
                                 "Ing. alcanzados por la Exención"};
        for (int c = 0; c < 7; ++c) g->addWidget(new QLabel(QString::fromUtf8(titulos[c]), pag), 0, c);
        // Five exemption lines; indices 10k, 10k+1 and 10k+2 keep every family unique per line,
        // e.g. k = 3 gives Text2 30 and 31, Entero 30, Numero 30 and 32, Fecha 30 and 31.
        for (int k = 1; k <= 5; ++k) {
            const QString n = QString::number(k);
            g->addWidget(campo(pag, QStringLiteral("Text2"), 10 * k, QStringLiteral("CP02_ActEx_NormaLegal_") + n, 0),
                         k, 0);
            g->addWidget(campo(pag, QStringLiteral("Text2"), 10 * k + 1, QStringLiteral("CP02_ActEx_Numero_") + n, 0),
                         k, 1);
            // The year is capped at four digits, the percentage at six characters, the dates at
            // ten.
            g->addWidget(campo(pag, QStringLiteral("Entero"), 10 * k, QStringLiteral("CP02_ActEx_Año_") + n, 4), k, 2);
            g->addWidget(campo(pag, QStringLiteral("Numero"), 10 * k, QStringLiteral("CP02_ActEx_Porcent_") + n, 6), k,
                         3);
            g->addWidget(campo(pag, QStringLiteral("Fecha"), 10 * k, QStringLiteral("CP02_ActEx_FechaIni_") + n, 10), k,
                         4);
            g->addWidget(
                campo(pag, QStringLiteral("Fecha"), 10 * k + 1, QStringLiteral("CP02_ActEx_FechaFin_") + n, 10), k, 5);
            QLineEdit* alcanzado =
                campo(pag, QStringLiteral("Numero"), 10 * k + 2, QStringLiteral("CP02_ActEx_ImporAlc_") + n, k == 1 ? 14 : 10);
            // The first line's amount takes what the program holds exactly, the others their ten digits.
            AnchoParaCifra(alcanzado, k == 1 ? CP02::kEnterosExencion : 10);
            g->addWidget(alcanzado, k, 6);
        }
        g->setRowStretch(6, 1);
        vsIndexTab1->addTab(pag, QStringLiteral("Act. Exentas"));
    }

    // ---- The list of stored returns and the buttons
    auto* lado = new QVBoxLayout;
    medio->addLayout(lado);
    // Each item carries its CP02_ID under Qt::UserRole, which filaDe and Cbox_Buscar_Click read.
    Cbox_Buscar = new ListaDatos(this);
    Cbox_Buscar->setObjectName(QStringLiteral("Cbox_Buscar"));
    Cbox_Buscar->setMaximumWidth(220);
    lado->addWidget(Cbox_Buscar, 1);
    // Builds a side button; a hint goes to both the tooltip and the status text.
    auto boton = [this, lado](const QString& nombre, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(nombre);
        if (!hint.isEmpty()) {
            b->setToolTip(hint);
            FijarTextoEstado(b, hint);
        }
        lado->addWidget(b);
        return b;
    };
    Cmb_Buscar = boton(QStringLiteral("Cmb_Buscar"), QStringLiteral("&Buscar"), QString());
    Cmd_Alta = boton(QStringLiteral("Cmd_Alta"), QStringLiteral("&Nuevo"), QStringLiteral("Ingresar nuevo perído"));
    Cmd_Borrar = boton(QStringLiteral("Cmd_Borrar"), QStringLiteral("&Borrar"),
                       QStringLiteral("Borrar el período seleccionado"));
    Cmd_Guardar = boton(QStringLiteral("Cmd_Guardar"), QStringLiteral("&Guardar"), QString());
    Cmd_Imprimir = boton(QStringLiteral("Cmd_Imprimir"), QStringLiteral("&Imprimir"), QString());
    Cmd_CallAccesorios = boton(QStringLiteral("Cmd_CallAccesorios"), QStringLiteral("Calculadora"), QString());
    Com_Help = boton(QStringLiteral("Com_Help"), QStringLiteral("&Ayuda"), QStringLiteral("Ingresar a la Ayuda"));
    Cmd_Aceptar = boton(QStringLiteral("Cmd_Aceptar"), QStringLiteral("&Salir"), QString());
    // Salir is marked like Nuevo below: pressing it does not cause the box being left to be
    // validated.
    FijarCausaValidacion(Cmd_Aceptar, false);
    // "Nuevo" starts over whatever a box or a cell holds.
    FijarCausaValidacion(Cmd_Alta, false);

    Botonera = new QHBoxLayout;
    // The preview buttons are built hidden at the bottom right of the window.
    Cmd_PreviewPrint = new QPushButton(QStringLiteral("Imprimir"), this);
    Cmd_PreviewPrint->setObjectName(QStringLiteral("Cmd_PreviewPrint"));
    Cmd_PreviewCancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cmd_PreviewCancel->setObjectName(QStringLiteral("Cmd_PreviewCancel"));
    Cmd_PreviewPrint->hide();
    Cmd_PreviewCancel->hide();
    Botonera->addStretch(1);
    Botonera->addWidget(Cmd_PreviewPrint);
    Botonera->addWidget(Cmd_PreviewCancel);
    Cuerpo->addLayout(Botonera);

    // The status strip, the base's: in the window's centre, over the other controls.
    Mensaje();
    // Printing is prepared last, once every control it may refer to exists.
    prepararImpresion();
}

void Frm_CP02::construirGrillas()
{
    // ---- Page 1: "Zirodozo Anual"
    {
        auto* pag = new QWidget;
        auto* l = new QVBoxLayout(pag);
        TDBGrid1 = new Grilla(pag);
        TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
        // The table is filled before the grid is bound to it by address; later loads copy into
        // this same member, so the pointer given here stays valid.
        CP02::PrepararImpAnual(TablaImpAnual);
        TDBGrid1->SetArray(&TablaImpAnual);
        // One width per column, indexed up to CP02::kColumnasImpAnual, so this list must hold at
        // least that many values.
        const int anchos[] = {60, 300, 50, 110, 70, 100, 100};
        for (int c = 0; c < CP02::kColumnasImpAnual; ++c) {
            ColumnaGrilla& col = TDBGrid1->Columna(c);
            col.Caption = CP02::TituloColumna(1, c);
            col.Width = anchos[c];
            // Code, activity, exempt flag and the computed tax are locked; base, rate and employee
            // count are the cells typed.
            col.Locked =
                c == CP02::ColCodigo || c == CP02::ColActividad || c == CP02::ColExento || c == CP02::ColZirodozo;
            if (c == CP02::ColBase || c == CP02::ColAlicuota || c == CP02::ColZirodozo) {
                col.NumberFormat = QStringLiteral("Standard");
                col.Alignment = Qt::AlignRight | Qt::AlignVCenter;
                col.Importe = true;
            }
            // Exempt cells are drawn through TDBGrid1_FormatText, connected in conectar.
            if (c == CP02::ColExento) col.NumberFormat = QStringLiteral("FormatText Event");
        }
        // Amounts at their capacity and full codes are read whole; the
        // activity's name takes what room the page leaves.
        const QString importe = VB::Format(999999999.99, QStringLiteral("Standard"));
        TDBGrid1->Columna(CP02::ColCodigo).Muestras = {QStringLiteral("000000")};
        TDBGrid1->Columna(CP02::ColActividad).Elastica = true;
        TDBGrid1->Columna(CP02::ColActividad).Width = 200;
        TDBGrid1->Columna(CP02::ColBase).Muestras = {importe};
        TDBGrid1->Columna(CP02::ColAlicuota).Muestras = {VB::Format(999.99, QStringLiteral("Standard"))};
        TDBGrid1->Columna(CP02::ColZirodozo).Muestras = {importe};
        TDBGrid1->Columna(CP02::ColNumEmp).Muestras = {QStringLiteral("99999")};
        // A count pasted is read whole as an amount is: what its keys would
        // leave of "1e5" or "7,5" is another count.
        TDBGrid1->Columna(CP02::ColNumEmp).Importe = true;
        // Footers hold column totals; Cmd_Alta_Click clears the tax column's.
        TDBGrid1->SetColumnFooters(true);
        TDBGrid1->AplicarColumnas();
        l->addWidget(TDBGrid1, 1);

        auto* fe = new QHBoxLayout;
        auto* ce = new QLabel(
            QStringLiteral("Cantidad de empleados: total de actividades no exentas y gravadas a tasa mayor de cero"),
            pag);
        ce->setWordWrap(true);
        // The employee total is capped at six characters and bound to Cp02_NumEmpleados.
        NumEmpleados = campo(pag, QStringLiteral("NumEmpleados"), -1, QStringLiteral("Cp02_NumEmpleados"), 6);
        NumEmpleados->setMaximumWidth(90);
        ce->setBuddy(NumEmpleados);
        fe->addWidget(ce, 1);
        fe->addWidget(NumEmpleados);
        l->addLayout(fe);

        auto* marco = new QGroupBox(QStringLiteral("Distribución de Ingresos"), pag);
        auto* g = new QGridLayout(marco);
        // Builds one right-aligned amount box of the income split with its caption above it; boxes
        // longer than 12 (Gravado at 14, the total at 16) hold Dinero::kEnterosExactos whole
        // digits, the 12-character ones CP02::kEnterosNoGravado.
        auto caja = [&](int col, const QString& caption, const QString& nombre, const QString& columna, int largo) {
            QLineEdit* e = campo(marco, nombre, -1, columna, largo);
            e->setAlignment(Qt::AlignRight);
            MarcarImporte(e);
            // Twelve characters hold twelve whole digits; a longer box a total of them.
            AnchoParaCifra(e, largo > 12 ? Dinero::kEnterosExactos : CP02::kEnterosNoGravado);
            g->addWidget(new QLabel(caption, marco), 0, col);
            g->addWidget(e, 1, col);
            return e;
        };
        Exento = caja(0, QStringLiteral("Exentos"), QStringLiteral("Exento"), QStringLiteral("Cp02_Excento"), 12);
        g->addWidget(new QLabel(QStringLiteral("+"), marco), 1, 1);
        NoGravado =
            caja(2, QStringLiteral("No Gravados"), QStringLiteral("NoGravado"), QStringLiteral("Cp02_No_Gravado"), 12);
        g->addWidget(new QLabel(QStringLiteral("+"), marco), 1, 3);
        Gravado =
            caja(4, QStringLiteral("Grav/No Exento"), QStringLiteral("Gravado"), QStringLiteral("Cp02_Gravado"), 14);
        g->addWidget(new QLabel(QStringLiteral("+"), marco), 1, 5);
        TasaCero =
            caja(6, QStringLiteral("Grav. Tasa 0"), QStringLiteral("TasaCero"), QStringLiteral("Cp02_TasaCero"), 12);
        g->addWidget(new QLabel(QStringLiteral("="), marco), 1, 7);
        // The total has no column: it is shown, never stored.
        TotalZirodozos = caja(8, QStringLiteral("Total"), QStringLiteral("TotalZirodozos"), QString(), 16);
        // Of the five boxes only NoGravado stays editable.
        for (QLineEdit* e : {Exento, Gravado, TasaCero, TotalZirodozos}) e->setReadOnly(true);
        l->addWidget(marco);
        vsIndexTab1->addTab(pag, QStringLiteral("Zirodozo Anual"));
    }

    // ---- Page 2: "Anticip. e Imp. Min."
    {
        auto* pag = new QWidget;
        auto* l = new QVBoxLayout(pag);
        TDBGrid2 = new Grilla(pag);
        TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
        // The monthly table starts with its month rows before the grid is bound to it.
        CP02::AnticipoConMeses(TablaAnticipo);
        TDBGrid2->SetArray(&TablaAnticipo);
        // The least each column takes; the figures widen them, and past the
        // page's width they scroll beside the month, which stays in view.
        const int anchos[] = {45, 80, 90, 88, 88, 88, 96, 100, 96};
        for (int c = 0; c < CP02::kColumnasAnticipo; ++c) {
            ColumnaGrilla& col = TDBGrid2->Columna(c);
            col.Caption = CP02::TituloColumna(2, c);
            col.Width = anchos[c];
            // Month, computed total and balance are locked; the other columns are typed.
            col.Locked = c == CP02::ColMes || c == CP02::ColTotalComp || c == CP02::ColSaldo;
            // Every column from ColBaseMes on is an amount, formatted and summed as such.
            if (c >= CP02::ColBaseMes) {
                col.NumberFormat = QStringLiteral("Standard");
                col.Alignment = Qt::AlignRight | Qt::AlignVCenter;
                col.Importe = true;
            }
        }
        QStringList meses;
        for (int m = 1; m <= 12; ++m) meses << VB::NombreMes(m, true);
        // Month names as samples make the month column as wide as the longest name.
        TDBGrid2->Columna(CP02::ColMes).Muestras = meses;
        TDBGrid2->Columna(1).Muestras = {QStringLiteral("00/00/0000")};
        for (int c = CP02::ColBaseMes; c < CP02::kColumnasAnticipo; ++c)
            TDBGrid2->Columna(c).Muestras = {VB::Format(999999999.99, QStringLiteral("Standard"))};
        TDBGrid2->SetColumnFooters(true);
        // The month column stays fixed while the amounts scroll beside it.
        TDBGrid2->SetColumnasFijas(1);
        TDBGrid2->AplicarColumnas();
        // Wrapped, centred headers with 40 pixels of height let long captions take two lines.
        TDBGrid2->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        TDBGrid2->horizontalHeader()->setMinimumHeight(40);
        l->addWidget(TDBGrid2, 1);
        vsIndexTab1->addTab(pag, QStringLiteral("Anticip. e Imp. Min."));
    }
}

void Frm_CP02::conectar()
{
    // Picking an item loads its return, unless the busy flag says code is changing the list.
    connect(Cbox_Buscar, &ListaDatos::Elegido, this, [this] { Cbox_Buscar_Click(); });
    connect(Cmb_Buscar, &QPushButton::clicked, this, &Frm_CP02::Cmb_Buscar_Click);
    connect(Cmd_Alta, &QPushButton::clicked, this, &Frm_CP02::Cmd_Alta_Click);
    connect(Cmd_Borrar, &QPushButton::clicked, this, &Frm_CP02::Cmd_Borrar_Click);
    connect(Cmd_AcepPeriodo, &QPushButton::clicked, this, &Frm_CP02::Cmd_AcepPeriodo_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &Frm_CP02::Cmd_Aceptar_Click);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_CP02::Com_Help_Click);
    connect(Cmd_CallAccesorios, &QPushButton::clicked, this, &Frm_CP02::Cmd_CallAccesorios_Click);
    // Each button passes its own index, so the handler knows which one was clicked.
    for (int i = 0; i < 2; ++i) connect(Option3D1[i], &QRadioButton::clicked, this, [this, i] { Option3D1_Click(i); });
    for (int i = 0; i < 3; ++i) connect(Option1[i], &QRadioButton::clicked, this, [this] { CalculaTotalGrid2(); });
    // textEdited is not emitted for setText, so a return loaded by code never marks its period as
    // changed.
    connect(Entero(0), &QLineEdit::textEdited, this, [this] { cambioPeriodo_ = true; });
    connect(vsIndexTab1, &QTabWidget::currentChanged, this, &Frm_CP02::vsIndexTab1_Cambio);

    // The key code is passed by reference so the handler can change or drop it; modifiers are not
    // used.
    connect(TDBGrid1, &Grilla::KeyDown, this, [this](int& t, Qt::KeyboardModifiers) { TDBGrid1_KeyDown(t); });
    connect(TDBGrid1, &Grilla::KeyPress, this, &Frm_CP02::TDBGrid1_KeyPress);
    // Rows with no activity code are skipped; otherwise moving away from the exempt flag, base,
    // rate or employee count recomputes the taxes.
    connect(TDBGrid1, &Grilla::CellMoved, this, [this] {
        const int c = TDBGrid1->Col(), r = TDBGrid1->Bookmark();
        if (r < 0 || VB::CStr(TablaImpAnual.Value(r, CP02::ColCodigo)).isEmpty()) return;
        if (c == CP02::ColExento || c == CP02::ColBase || c == CP02::ColAlicuota || c == CP02::ColNumEmp)
            CalculaZirodozo();
    });
    // Unlike a move, an edit of the exempt flag does not recompute here.
    connect(TDBGrid1, &Grilla::CellEdited, this, [this](int) {
        const int c = TDBGrid1->Col(), r = TDBGrid1->Bookmark();
        if (r < 0 || VB::CStr(TablaImpAnual.Value(r, CP02::ColCodigo)).isEmpty()) return;
        // The rate too: left by Tab or a click, it would otherwise stay as typed
        // (unrounded, past its capacity) and its row's tax unchanged.
        if (c == CP02::ColBase || c == CP02::ColAlicuota || c == CP02::ColNumEmp) CalculaZirodozo();
    });
    connect(TDBGrid1, &Grilla::FormatText, this, &Frm_CP02::TDBGrid1_FormatText);

    connect(TDBGrid2, &Grilla::KeyDown, this, [this](int& t, Qt::KeyboardModifiers) { TDBGrid2_KeyDown(t); });
    connect(TDBGrid2, &Grilla::KeyPress, this, &Frm_CP02::TDBGrid2_KeyPress);
    connect(TDBGrid2, &Grilla::CellEdited, this, [this](int) { TDBGrid2_CellEdited(); });
    // Any move in the monthly grid recomputes its totals and then clears EnterGrid2.
    connect(TDBGrid2, &Grilla::CellMoved, this, [this] {
        CalculaTotalGrid2();
        EnterGrid2 = false;
    });
}

// ---- Access to the control arrays ------------------------------------------------------

QLineEdit* Frm_CP02::Text1(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Text1"), i); }
// Each accessor finds the box of a family by the index given when it was built.
QLineEdit* Frm_CP02::Text2(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Text2"), i); }
QLineEdit* Frm_CP02::Entero(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Entero"), i); }
QLineEdit* Frm_CP02::Numero(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Numero"), i); }
QLineEdit* Frm_CP02::Fecha(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Fecha"), i); }

// The key a hidden label holds, read as a number; the checks below take 0 as a new return.
qlonglong Frm_CP02::clave(const QLabel* etiqueta) const { return AbrirModulos::ValorNumerico(etiqueta->text()); }

// The period and kind as they stand on screen, compared with aceptado_, the pair last accepted or
// loaded.
CP02::Identidad Frm_CP02::identidad() const { return CP02::Identidad::De(Entero(0)->text(), OptionResul0->text()); }

QString Frm_CP02::ConsultaLista() const
{
    // All the taxpayer's returns, newest period first.
    return kSelectLista + kFromLista + QStringLiteral(" WHERE Form_Cp01.Cmd_ID = ") + QString::number(clave(Cmd_ID)) +
        QStringLiteral(" ORDER BY CP02_Periodo desc ");
}

// ---- Life cycle -----------------------------------------------------------------------------

void Frm_CP02::Form_Load()
{
    // Until Form_Activate ends the window is not active and the program is busy, which keeps list
    // and help handlers idle.
    Activado = false;
    Procesando() = true;
    QStringList titulos;
    for (int i = 0; i < vsIndexTab1->count(); ++i) titulos << vsIndexTab1->tabText(i);
    // The tab titles are kept as one '|'-joined string, in page order.
    TitulosSolapas = titulos.join(QLatin1Char('|'));
    vsIndexTab1->setCurrentIndex(0);
    // The window's own values from its opener.
    CP01_ID->setText(entrada_.cp01Id);
}

void Frm_CP02::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    // Shows sent by the window system (a restore, say) are ignored; the first one sent by the
    // program queues the load, so the window is already painted while it reads.
    if (!ev->spontaneous() && !Activado)
        QMetaObject::invokeMethod(
            this, [this] { Form_Activate(); }, Qt::QueuedConnection);
}

void Frm_CP02::Form_Activate()
{
    // It yields to the event loop while it loads: it must not start again meanwhile.
    if (Activado || activando_) return;
    // Set for the whole load and cleared at its end; Activado stays false until then.
    activando_ = true;
    AccesoDatos& datos = MiModulo::Datos();
    MiModulo::Util().PrepararFormulario(this);
    setWindowTitle(QStringLiteral("Formulario CP02 ") + entrada_.contribuyente);
    MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
    setCursor(Qt::WaitCursor);
    // Lets the message and wait cursor paint before the reads, which is why a second activation
    // must be refused above.
    QApplication::processEvents();

    // The taxpayer key must be set before leerRegistro and ConsultaLista, which both read it.
    Cmd_ID->setText(entrada_.cmdId);
    registroLeido_ = leerRegistro();
    // The return's own fields start empty (no return is chosen yet).
    datos.LimpiarControles(this, QStringLiteral("CP02"));
    // After the fields are cleared the kind is empty, so both kind buttons end up unchecked.
    OptionResul_Change();
    // With the period cleared only the period page shows.
    PonerSolapas(!Entero(0)->text().trimmed().isEmpty());

    Procesando() = true;
    // A file that could not give the registration row (its load said why)
    // is not asked for the list too: one cause, said once. "Buscar" reads
    // the list, and a print reads the registration row again.
    if (registroLeido_) {
        if (!llenarLista(ConsultaLista())) {
            Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        } else if (Cbox_Buscar->count() > 0) {
            // The busy flag is dropped around the selection because Cbox_Buscar_Click does nothing
            // while it is set.
            Procesando() = false;
            seleccionarPrimero();
            Procesando() = true;
        }
    }
    // With no stored return chosen (an empty list or a failed load) the monthly grid still gets
    // its month rows.
    if (clave(CP02_ID) == 0) ponerAnticipo([] {
        XArrayDB t;
        CP02::AnticipoConMeses(t);
        return t;
    }());
    Procesando() = false;
    OcultarMensaje();
    unsetCursor();
    Activado = true;
    activando_ = false;
    // The tab bar, first in the window's order, took the keyboard as it
    // showed: a period typed at once would go nowhere. The period to type
    // first, or, with a stored return shown, the first field of its page.
    EnfocarAlAbrir(vsIndexTab1->currentIndex() == 0 ? static_cast<QWidget*>(Entero(0))
                                                     : PrimerCampo(vsIndexTab1->currentWidget()));
}

bool Frm_CP02::leerRegistro()
{
    AccesoDatos& datos = MiModulo::Datos();
    const QString cp01 = CP01_ID->text();
    // The row is picked by both the taxpayer key and the filing key.
    const QString sql = QStringLiteral("Select ") + datos.ListaCampos(this, QStringLiteral("Cp01")) +
        QStringLiteral(" FROM Form_Cp01 Where CMD_ID = ") + QString::number(clave(Cmd_ID)) +
        QStringLiteral(" AND Cp01_ID = ") + QString::number(clave(CP01_ID));
    // CP01_ID is itself bound to the CP01_ID column, so this load may overwrite it.
    const bool leido = datos.CargarControles(this, sql, QStringLiteral("CP01"));
    // The parent of a new return stays the filing the main window gave.
    CP01_ID->setText(cp01);
    return leido;
}

// Tells whether return id is stored: nullopt when it could not be read, false when it is gone,
// true when it is there; the first two show their own message, so callers only act on the answer.
std::optional<bool> Frm_CP02::existe(qlonglong id, QString* periodo)
{
    AccesoDatos& datos = MiModulo::Datos();
    // The period comes with the answer: one read, so a return another
    // program deletes meanwhile cannot be found by one read and not the other.
    std::optional<bool> esta;
    if (!periodo) {
        // Without a period wanted, FilaGuardada answers alone; its nullopt also means unread.
        esta = FilaGuardada(datos, QStringLiteral("CP02"), QStringLiteral("CP02_ID"), id);
    } else if (Recordset rs;
               datos.AbrirConsulta(QStringLiteral("Select CP02_Periodo FROM CP02 WHERE CP02_ID = ?"), rs, {id}) == 1) {
        esta = !rs.Eof();
        // The period is read only when the row exists.
        if (*esta) *periodo = rs.Texto(0);
    }
    if (!esta) {
        // Said as the chosen return's load says it: this is its first read.
        Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("No se pudieron leer los datos...")),
                    Dlg::vbOKOnly | Dlg::vbCritical, QString(), this);
        return std::nullopt;
    }
    if (!*esta) {
        Dlg::MsgBox(kPeriodoBorrado, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
        return false;
    }
    return true;
}

int Frm_CP02::filaDe(qlonglong id) const
{
    // Keys of 0 or less are never looked for and give -1 at once; otherwise the first item whose
    // UserRole key matches.
    for (int i = 0; id > 0 && i < Cbox_Buscar->count(); ++i)
        if (Cbox_Buscar->item(i)->data(Qt::UserRole).toLongLong() == id) return i;
    return -1;
}

// Selects a row, or with -1 none, under the busy flag so the selection does not load a return; the
// flag goes back to what it was, not to false, so callers already busy stay busy.
void Frm_CP02::elegirFila(int fila)
{
    const bool antes = Procesando();
    Procesando() = true;
    Cbox_Buscar->setCurrentRow(fila);
    Procesando() = antes;
}

bool Frm_CP02::llenarLista(const QString& sql)
{
    const bool antes = Procesando();
    Procesando() = true;
    AccesoDatos& datos = MiModulo::Datos();
    // Fills the list with one item per row, keyed by CP02_ID, and returns the count.
    const int n = datos.LlenarLista(Cbox_Buscar, sql, QStringLiteral("CP02_ID"));
    // A list that could not be read keeps its items and the one chosen.
    const bool leida = !datos.HuboError();
    if (leida) {
        // The count is kept as the list's tag.
        FijarTag(Cbox_Buscar, n);
        // No item is chosen after a fill, so nothing loads until a click or seleccionarPrimero.
        Cbox_Buscar->setCurrentRow(-1);
    }
    Procesando() = antes;
    return leida;
}

// Needs a non-empty list and a clear busy flag; otherwise the click handler loads nothing.
void Frm_CP02::seleccionarPrimero()
{
    Cbox_Buscar->setCurrentRow(0);
    Cbox_Buscar_Click();
}

void Frm_CP02::Cbox_Buscar_Click()
{
    // Busy means code is changing the list, so its selection is not a user's choice.
    if (Procesando()) return;
    Procesando() = true;
    setCursor(Qt::WaitCursor);
    if (QListWidgetItem* item = Cbox_Buscar->currentItem()) {
        const qlonglong id = item->data(Qt::UserRole).toLongLong();
        const QString sql = QStringLiteral("Select ") + MiModulo::Datos().ListaCampos(this, QStringLiteral("CP02")) +
            QStringLiteral(" from CP02 where CP02_ID = ") + QString::number(id);
        // The whole return is read before the window takes any of it: its
        // lines into arrays of their own, its fields last (they show at once).
        // A read that fails leaves the return shown, its key, fields and
        // lines, as they were: the next save stores that one, whole.
        QString periodo;
        XArrayDB actividades, meses;
        const std::optional<bool> esta = existe(id, &periodo);
        // Short-circuit order: existence first, then activity lines, monthly lines and fields; the
        // first failure stops the rest, and the fields, read last, are the only reads that reach
        // the window before the check below.
        const bool leida = esta.value_or(false) && leerImpAnual(id, periodo, actividades) && leerAnticipo(id, meses) &&
            MiModulo::Datos().CargarControles(this, sql, QStringLiteral("CP02"));
        // Only a return confirmed gone leaves the list; one that could not be read stays offered.
        if (esta && !*esta) delete Cbox_Buscar->takeItem(Cbox_Buscar->row(item));
        if (!leida) {
            // The list goes back to the row of the return still shown, or to none when that return
            // is new or not listed.
            elegirFila(filaDe(clave(CP02_ID)));
            unsetCursor();
            Procesando() = false;
            return;
        }
        // The kind just loaded into OptionResul0 is mirrored into the buttons.
        OptionResul_Change();
        CP02_ID->setText(QString::number(id));
        // A loaded return's period and kind count as accepted.
        aceptado_ = identidad();
        CP02_ID_Change();
        // Putting the arrays in rebinds both grids, which drops any cell being edited.
        ponerImpAnual(actividades);
        ponerAnticipo(meses);
        actividadesLeidas_ = true;
        // A stored return's period page is refused, so the view moves to the activities.
        if (vsIndexTab1->currentIndex() == 0) vsIndexTab1->setCurrentIndex(1);
        // The loaded values are not the user's edits.
        cambioPeriodo_ = cambioTramite_ = false;
        update();
    }
    unsetCursor();
    Procesando() = false;
}

void Frm_CP02::CP02_ID_Change()
{
    PonerSolapas(!Entero(0)->text().trimmed().isEmpty());
    // The title shows the period now in the box.
    setWindowTitle(QStringLiteral("Formulario CP02 Período ") + Entero(0)->text());
}

void Frm_CP02::errorLectura(const QString& motivo)
{
    // After a failed read only the period page stays open.
    PonerSolapas(false);
    Dlg::MsgBox(QStringLiteral("Error al acceder a la base de datos...") + CrLf + motivo, Dlg::vbOKOnly | Dlg::vbCritical,
                QString(), this);
}

void Frm_CP02::PonerSolapas(bool todas)
{
    // Page 0, the period, is always left visible.
    for (int i = 1; i < vsIndexTab1->count(); ++i) vsIndexTab1->setTabVisible(i, todas);
}

// ---- Pages ----------------------------------------------------------------------------------

// A stored return keeps its period and kind: its period page is refused.
bool Frm_CP02::periodoFijo()
{
    // Keys of 0 or less are new returns and are let through.
    if (clave(CP02_ID) <= 0) return false;
    Dlg::MsgBox(QStringLiteral("No se puede modificar el período ni el tipo de trámite una vez almacenado..."),
                Dlg::vbOKOnly | Dlg::vbCritical, QString(), this);
    return true;
}

// The user's request for a page is refused before the page shows.
bool Frm_CP02::Tab_Switching(QTabWidget* tabs, int pagina)
{
    // True lets the switch happen; only page 0 of this tab widget, with a stored return shown, is
    // refused.
    return tabs != vsIndexTab1 || pagina != 0 || !periodoFijo();
}

void Frm_CP02::vsIndexTab1_Cambio(int pagina)
{
    // setCurrentIndex below emits currentChanged again; this flag stops that re-entry.
    if (volviendoPagina_) return;
    const int anterior = pagina_;
    // Example: with a stored return on page 2, code moving to page 0 is put back to page 2 and the
    // refusal is shown.
    if (pagina == 0 && anterior != 0) {
        if (clave(CP02_ID) > 0) {
            // A page set by code: Qt has already switched, so it is put back.
            volviendoPagina_ = true;
            vsIndexTab1->setCurrentIndex(anterior);
            volviendoPagina_ = false;
            periodoFijo();
            return;
        }
        // A new return sent back to its period page closes the other pages until the period is
        // accepted again.
        PonerSolapas(false);
        setWindowTitle(QStringLiteral("Formulario CP02 Período ") + Entero(0)->text());
    }
    pagina_ = pagina;
    // Without a period no other page may show; the view goes back to page 0.
    if (pagina != 0 && Entero(0)->text().isEmpty()) {
        volviendoPagina_ = true;
        vsIndexTab1->setCurrentIndex(0);
        volviendoPagina_ = false;
        pagina_ = 0;
    }
}

// ---- Commands -------------------------------------------------------------------------------

void Frm_CP02::Cmd_Alta_Click()
{
    // Starts a new return: pending state, accepted identity, totals, monthly lines, fields and
    // list are all reset before the period page is shown.
    OlvidarPendiente();
    aceptado_.reset();
    TDBGrid1->SetFooterText(CP02::ColZirodozo, QString());
    for (int c = CP02::ColBaseMes; c <= CP02::ColDepositos; ++c) TDBGrid2->SetFooterText(c, QString());
    CP02::AnticipoConMeses(TablaAnticipo);
    // The monthly grid is rebound to its fresh month rows.
    TDBGrid2->ReBind();
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("CP02"));
    OptionResul_Change();
    const bool antes = Procesando();
    Procesando() = true;
    // Cleared under the busy flag, so emptying the list loads nothing.
    Cbox_Buscar->clear();
    Procesando() = antes;
    Entero(0)->setText(QString());
    CP02_ID->setText(QString());
    CP02_ID_Change();
    vsIndexTab1->setCurrentIndex(0);
    Entero(0)->setFocus();
    // setChecked does not emit clicked, so the handler is called directly to store the kind and
    // mark it changed.
    if (!Option3D1[0]->isChecked()) {
        Option3D1[0]->setChecked(true);
        Option3D1_Click(0);
    }
}

void Frm_CP02::Cmb_Buscar_Click()
{
    Procesando() = true;
    // The list is read before the window is emptied for it: a list that
    // cannot be read leaves the return shown as it was, stored as it was
    // (emptied, it would be saved as a new one), and says why.
    ListaDatos leida;
    AccesoDatos& datos = MiModulo::Datos();
    // The list is read into a temporary widget first, so the one shown is untouched if the read
    // fails.
    const int n = datos.LlenarLista(&leida, ConsultaLista(), QStringLiteral("CP02_ID"));
    if (datos.HuboError()) {
        Procesando() = false;
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // Only after a good read is the window emptied, which also clears the old list.
    Cmd_Alta_Click();
    while (leida.count() > 0) Cbox_Buscar->addItem(leida.takeItem(0));
    FijarTag(Cbox_Buscar, n);
    // No return is loaded until one is picked.
    Cbox_Buscar->setCurrentRow(-1);
    Procesando() = false;
}

void Frm_CP02::Cmd_Borrar_Click()
{
    QListWidgetItem* item = Cbox_Buscar->currentItem();
    // With nothing chosen, the return's fields are cleared and the user is asked to choose.
    if (!item) {
        MiModulo::Datos().LimpiarControles(this, QStringLiteral("CP02"));
        OptionResul_Change();
        Dlg::MsgBox(QStringLiteral("Seleccione el período que desea borrar..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar el ") + item->text() + QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbExclamation | Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes)
        return;
    AccesoDatos& datos = MiModulo::Datos();
    // The key deleted is that of the return shown.
    const qlonglong id = clave(CP02_ID);
    const QString errorBorrado = QStringLiteral("Error al borrar el período selecciondo...");
    // The database's delete rule takes the return's activity and monthly lines with it.
    QString motivo;
    // Returns the rows deleted, or a negative value with the reason in motivo when the delete
    // failed.
    const qlonglong filas =
        EjecutarUnaEnTransaccion(datos, QStringLiteral("Delete FROM CP02 WHERE CP02_ID = ?"), {id}, &motivo);
    if (filas < 0) {
        Dlg::MsgBox(Dlg::ConMotivo(errorBorrado, motivo), Dlg::vbOKOnly, QString(), this);
        return;
    }
    if (filas == 0) {
        // Another program deleted it, up to the moment this delete ran: named
        // as gone, not as deleted here. The window keeps what it shows; the
        // list no longer offers it.
        if (const int fila = filaDe(id); fila >= 0) delete Cbox_Buscar->takeItem(fila);
        elegirFila(-1);
        Dlg::MsgBox(kPeriodoBorrado, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
        return;
    }
    MostrarMensaje(QStringLiteral("Período borrado..."), 2000);
    // What the delete itself knows stays if the list cannot be read again:
    // the other returns, listed, none chosen.
    ListaDatos quedan;
    // Walking from the end and inserting at the front keeps the original order: for A, B, C with B
    // deleted, C goes in, B is dropped, A goes in ahead, giving A, C.
    for (int i = Cbox_Buscar->count() - 1; i >= 0; --i) {
        QListWidgetItem* it = Cbox_Buscar->takeItem(i);
        if (it->data(Qt::UserRole).toLongLong() == id)
            delete it;
        else
            quedan.insertItem(0, it);
    }
    datos.LimpiarControles(this, QStringLiteral("CP02"));
    // The window then starts a new return, which also empties the list.
    Cmd_Alta_Click();
    // A failed reread puts back the other returns kept above, none chosen, and says why.
    if (!llenarLista(ConsultaLista())) {
        const bool antes = Procesando();
        Procesando() = true;
        while (quedan.count() > 0) Cbox_Buscar->addItem(quedan.takeItem(0));
        Cbox_Buscar->setCurrentRow(-1);
        Procesando() = antes;
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
    }
}

void Frm_CP02::Cmd_AcepPeriodo_Click()
{
    AccesoDatos& datos = MiModulo::Datos();
    const QString p = Entero(0)->text();
    const QString t = OptionResul0->text();
    const QString k = QString::number(clave(Cmd_ID));
    // The period as a number, used as the year in the queries.
    const QString anio = QString::number(AbrirModulos::ValorNumerico(p));
    bool parar = false;

    // A new return: if the same taxpayer already has one of this kind and period, that one is
    // loaded instead of opening a second.
    if (clave(CP02_ID) == 0) {
        // Accepted below, or loaded stored; until then the period and kind
        // on screen are not.
        aceptado_.reset();
        const QString sql = kSelectLista + kFromLista + QStringLiteral(" WHERE Form_Cp01.Cmd_ID = ") + k +
            QStringLiteral("   AND ") + CP02::CondicionTramite(SqlTexto(t)) + QStringLiteral(" ") +
            QStringLiteral("   AND Cp02_Periodo = ") + anio + QStringLiteral(" ORDER BY CP02_Periodo desc ");
        Recordset rs;
        if (datos.AbrirConsulta(sql, rs) != 1) {
            // Unread is not "none": the year's return may be stored, and a new
            // one opened here would be saved as a second of the same kind.
            errorLectura(datos.UltimoError());
            cambioPeriodo_ = cambioTramite_ = false;
            return;
        }
        if (!rs.Eof()) {
            rs.Close();
            // The list is replaced by the match, which is then loaded.
            if (llenarLista(sql)) seleccionarPrimero();
            parar = true;
        }
        cambioPeriodo_ = cambioTramite_ = false;
    } else if (cambioPeriodo_ || cambioTramite_) {
        // Declining puts back the period the base keeps in ValorAuxiliar and stops before the
        // pages change.
        auto volver = [&] {
            Entero(0)->setText(Ventana::ValorAuxiliar().toString());
            cambioPeriodo_ = cambioTramite_ = false;
            parar = true;
        };
        if (Dlg::MsgBox(QStringLiteral("Ud. está modificando la identificación de un período ya almacenado...") + CrLf +
                            QStringLiteral("Si desea ingresar un nuevo período haga clic en el botón nuevo...") + CrLf +
                            QStringLiteral("Desea continuar para modificar el período..."),
                        Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes) {
            volver();
        } else {
            setCursor(Qt::WaitCursor);
            if (Dlg::MsgBox(QStringLiteral("Para poder realizar éste cambio de período el sistema tiene que cargar las "
                                           "actividades que Ud. tienen definida para el nuevo período. Desea "
                                           "continuar?"),
                            Dlg::vbYesNo | Dlg::vbExclamation | Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes) {
                volver();
            } else {
                const qlonglong id = clave(CP02_ID);
                QString motivo;
                // Deletes the return's stored activity lines, so the new period's activities can
                // be loaded.
                const bool borradas = CP02::BorrarLineasImpAnual(id, &motivo);
                // RegistroBorrado tells apart a return already gone from a failed delete.
                if (!borradas && datos.RegistroBorrado()) {
                    // Another program deleted the return: nothing was deleted
                    // here. As a delete that finds it gone, the window keeps
                    // what it shows and the list no longer offers it.
                    if (const int fila = filaDe(id); fila >= 0) delete Cbox_Buscar->takeItem(fila);
                    elegirFila(-1);
                    unsetCursor();
                    Dlg::MsgBox(kPeriodoBorrado, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
                    return;
                }
                if (!borradas) {
                    Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("Error al actualizar ruduvuzo anual...") + CrLf +
                                                   QStringLiteral("Modificación cancelada por el sistema..."),
                                               motivo),
                                Dlg::vbOKOnly, QString(), this);
                    volver();
                } else {
                    const bool antes = Procesando();
                    Procesando() = true;
                    // Cleared under the busy flag so no return loads.
                    Cbox_Buscar->clear();
                    Procesando() = antes;
                    // The old lines are gone from the database: a grid left
                    // holding them is not this period's.
                    if (!Cargar_New_Actividades()) actividadesLeidas_ = false;
                }
            }
            unsetCursor();
        }
    }
    // Lines that could not be read leave the grid as it was (the cause said):
    // for a return not stored that is another's, and its pages stay closed.
    const bool leidas = Cargar_TablaImpAnual();
    if (leidas)
        actividadesLeidas_ = true;
    else if (clave(CP02_ID) == 0)
        actividadesLeidas_ = false;
    // The lines are reloaded even when the handler stops here.
    if (parar) return;
    if (!leidas && clave(CP02_ID) == 0) {
        PonerSolapas(false);
        return;
    }

    if (p.trimmed().isEmpty()) {
        PonerSolapas(false);
        Dlg::MsgBox(QStringLiteral("Complete el período..."), Dlg::vbOKOnly, QString(), this);
        Entero(0)->setFocus();
    } else if (t.compare(Option3D1[1]->text(), Qt::CaseInsensitive) == 0 && clave(CP02_ID) == 0) {
        const QString sql = QStringLiteral("Select CP02_ID ") + kFromLista +
            QStringLiteral(" WHERE Form_Cp01.Cmd_ID = ") + k + QStringLiteral("   AND Cp02_Tramite = ") +
            SqlTexto(Option3D1[0]->text()) + QStringLiteral(" ") + QStringLiteral("   AND Cp02_Periodo = ") + anio;
        Recordset rs;
        if (datos.AbrirConsulta(sql, rs) != 1) {
            errorLectura(datos.UltimoError());
        } else {
            if (rs.Eof()) {
                Dlg::MsgBox(QStringLiteral("No existe trámite original del período para hacer una rectificativa..."),
                            Dlg::vbOKOnly, QString(), this);
            } else {
                aceptado_ = CP02::Identidad::De(p, t);
                PonerSolapas(true);
                vsIndexTab1->setCurrentIndex(1);
            }
            rs.Close();
        }
    } else {
        // A stored return's period or kind changed here is not taken as
        // accepted: its save checks the new ones as a new return's.
        if (clave(CP02_ID) == 0) aceptado_ = CP02::Identidad::De(p, t);
        PonerSolapas(true);
        vsIndexTab1->setCurrentIndex(1);
    }
    // The title says whether a new or a stored return is being edited, with its period and kind.
    setWindowTitle((clave(CP02_ID) == 0 ? QStringLiteral("Formulario CP02 Ingresando Nuevo Período ")
                                        : QStringLiteral("Formulario CP02 Período ")) +
                   p + QStringLiteral(" ") + t);
}

// Closes the window through reject().
void Frm_CP02::Cmd_Aceptar_Click() { reject(); }

void Frm_CP02::Com_Help_Click()
{
    // Help is not opened while the window is busy.
    if (Procesando()) return;
    Ayuda::Mostrar(HelpContextID());
}

QString Frm_CP02::BuscarCalculadora() { return Calculadora::Buscar(); }

void Frm_CP02::Cmd_CallAccesorios_Click()
{
    const QString ruta = BuscarCalculadora();
    // An empty path or a process that cannot start shows the same message; the calculator runs
    // detached from this program.
    if (ruta.isEmpty() || !QProcess::startDetached(ruta, {})) {
        Dlg::MsgBox(QStringLiteral("No se encontró una calculadora instalada en el sistema..."), Dlg::vbOKOnly,
                    QString(), this);
    }
}

// ---- Lines --------------------------------------------------------------------------------------

namespace {
// Always returns false, so callers can write return FallaLectura(...); with falla given the text
// is handed back instead of shown.
bool FallaLectura(QWidget* v, const QString& texto, QString* falla)
{
    const QString t = MiModulo::ConMotivoBase(texto);
    if (falla)
        *falla = t;
    else
        Dlg::MsgBox(t, Dlg::vbOKOnly, QString(), v);
    return false;
}
} // namespace

bool Frm_CP02::leerImpAnual(qlonglong id, const QString& periodo, XArrayDB& tabla, QString* falla)
{
    AccesoDatos& datos = MiModulo::Datos();
    // A stored key reads its own lines first; only when it has none, or with key 0, are the
    // period's activities loaded.
    if (id > 0) {
        switch (CP02::CargarLineasImpAnual(datos, id, tabla)) {
        case CP02::Carga::Error:
            return FallaLectura(this, QStringLiteral("Error al abrir acceder a las actividades del ruduvuzo anual..."),
                                falla);
        case CP02::Carga::Cargada:
            return true;
        case CP02::Carga::SinLineas:
            break;
        }
    }
    // The activities are looked up for the taxpayer and the given period.
    if (CP02::CargarNuevasActividades(datos, clave(Cmd_ID), periodo, tabla) == CP02::Importacion::Error)
        return FallaLectura(this, QStringLiteral("Error al abrir acceder a las actividades..."), falla);
    return true;
}

bool Frm_CP02::leerAnticipo(qlonglong id, XArrayDB& tabla, QString* falla)
{
    // Key 0 reads nothing and counts as a return without lines.
    const CP02::Carga r = id > 0 ? CP02::CargarLineasAnticipo(MiModulo::Datos(), id, tabla) : CP02::Carga::SinLineas;
    if (r == CP02::Carga::Error)
        return FallaLectura(this, QStringLiteral("Error al abrir acceder a las actividades del ruduvuzo anual..."),
                            falla);
    // A return without monthly lines gets the empty month rows.
    if (r == CP02::Carga::SinLineas) CP02::AnticipoConMeses(tabla);
    return true;
}

// Copies into the member the grid is bound to, so the grid's pointer stays valid.
void Frm_CP02::ponerImpAnual(const XArrayDB& tabla)
{
    // A cell being edited is let go of before its array changes under it.
    TDBGrid1->ReBind();
    TablaImpAnual = tabla;
    TDBGrid1->ReBind();
    // The taxes and totals are recomputed for the new lines.
    CalculaZirodozo();
}

void Frm_CP02::ponerAnticipo(const XArrayDB& tabla)
{
    TDBGrid2->ReBind();
    TablaAnticipo = tabla;
    TDBGrid2->ReBind();
    CalculaTotalGrid2();
    // Rebound once more so the grid shows the totals just computed.
    TDBGrid2->ReBind();
}

bool Frm_CP02::Cargar_New_Actividades()
{
    XArrayDB t;
    // Key 0 forces the period's activities rather than any stored lines.
    if (!leerImpAnual(0, Entero(0)->text(), t)) return false;
    ponerImpAnual(t);
    return true;
}

bool Frm_CP02::Cargar_TablaImpAnual()
{
    XArrayDB t;
    // Reads with the key shown, so a stored return gets its own lines back.
    if (!leerImpAnual(clave(CP02_ID), Entero(0)->text(), t)) return false;
    ponerImpAnual(t);
    return true;
}

bool Frm_CP02::Cargar_TablaAnticipo()
{
    XArrayDB t;
    // On failure the grid keeps what it had.
    if (!leerAnticipo(clave(CP02_ID), t)) return false;
    ponerAnticipo(t);
    return true;
}

bool Frm_CP02::Guardar_TablaImpAnual()
{
    QString motivo;
    // The lines are stored under the key of the return shown.
    if (!CP02::GuardarLineasImpAnual(clave(CP02_ID), TablaImpAnual, &motivo)) {
        // Nothing changed in the database; the grid keeps what was typed.
        Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("Error al actualizar ruduvuzo anual..."), motivo), Dlg::vbOKOnly,
                    QString(), this);
        return false;
    }
    return true;
}

bool Frm_CP02::Guardar_TablaAnticipo()
{
    QString motivo;
    // On failure the monthly grid keeps what was typed.
    if (!CP02::GuardarLineasAnticipo(clave(CP02_ID), TablaAnticipo, &motivo)) {
        Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("Error al actualizar anticipo y mínimos anuales..."), motivo),
                    Dlg::vbOKOnly, QString(), this);
        return false;
    }
    return true;
}

// ---- Kind of return -----------------------------------------------------------------------------

void Frm_CP02::Option3D1_Click(int indice)
{
    // The buttons are not auto-exclusive, so checking one unchecks the other here; unchecking
    // leaves no kind.
    QRadioButton* o = Option3D1[indice];
    if (o->isChecked()) {
        Option3D1[1 - indice]->setChecked(false);
        OptionResul0->setText(o->text());
    } else {
        OptionResul0->setText(QString());
    }
    // Set on every click, even one that leaves the same kind.
    cambioTramite_ = true;
}

void Frm_CP02::OptionResul_Change()
{
    // Compared in upper case, so stored text in any case matches its button.
    const QString valor = VB::UCase(OptionResul0->text());
    bool hallada = false;
    for (QRadioButton* o : Option3D1) {
        // An empty kind checks neither button, and hallada keeps at most one checked even if both
        // captions matched.
        const bool igual = !hallada && !valor.isEmpty() && VB::UCase(o->text()) == valor;
        o->setChecked(igual);
        hallada = hallada || igual;
    }
}

void Frm_CP02::aplicarTipoPorDefecto()
{
    // Applies Original only when no kind is chosen.
    if (Option3D1[0]->isChecked() || Option3D1[1]->isChecked()) return;
    Option3D1[0]->setChecked(true);
    Option3D1_Click(0);
}
