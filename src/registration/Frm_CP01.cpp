/*
 * Builds the CP01 registration window in code and drives its load, checks and save. Every data
 * control is named by a family and an index, so the accessors and other modules find it by name,
 * and carries its table column in a DataField property; hidden labels hold the keys and the mirror
 * values (person kind, option choices) that combos and option buttons reflect. Form_Load fills the
 * lists and reads the activity grids; the first queued Form_Activate reads the filing behind a
 * cover frame, then prepararPorTramite fits the pages to the filing kind. Failed reads leave
 * tramiteSinLeer_ or lineasSinLeer_ set, and a save first rereads what it would write. GuardarCP01
 * writes the filing, its three activity tables and, on a first save, the copied stores in one
 * transaction, and shows the grids as stored only once it is confirmed.
 */
#include "registration/Frm_CP01.h"

#include "platform/AccesoDatos.h"
#include "platform/AnchoTextos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FilaGuardada.h"
#include "platform/MaskEdBox.h"
#include "platform/PrimerCampo.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "registration/AperturasCP01.h"
#include "registration/CamposCP01.h"
#include "registration/IndicesCP01.h"
#include "registration/ReglasCP01.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Joins the lines of the dialog messages below.
const QString CrLf = QStringLiteral("\r\n");

using IndicesCP01::kComercios;
using IndicesCP01::kFiscal;
using IndicesCP01::kResponsables;
using IndicesComercio = IndicesCP01::Comercio;
using IndicesResponsable = IndicesCP01::Responsable;

// A grid of labelled fields: each add() puts a caption and its field in the
// next pair of cells; fin() closes the row.
class Filas {
public:
    explicit Filas(QGridLayout* g) : g_(g)
    {
        g_->setHorizontalSpacing(8);
        g_->setVerticalSpacing(6);
    }
    // Example: add with columnas 5 at column 0 puts the caption in column 0, the field across
    // columns 1 to 5, and the next pair starts at column 6. The caption becomes the field's buddy,
    // so its mnemonic moves the focus to the field.
    void add(const QString& caption, QWidget* campo, int columnas = 1)
    {
        auto* l = new QLabel(caption);
        l->setBuddy(campo);
        g_->addWidget(l, fila_, col_, Qt::AlignRight | Qt::AlignVCenter);
        g_->addWidget(campo, fila_, col_ + 1, 1, columnas);
        col_ += 1 + columnas;
    }
    void fin()
    {
        ++fila_;
        col_ = 0;
    }
    // Stretches the column just past the last one in use, so spare width goes there and the fields
    // keep their own widths at the left.
    void estirarUltima() { g_->setColumnStretch(g_->columnCount(), 1); }

private:
    QGridLayout* g_;
    int fila_ = 0, col_ = 0;
};

QGroupBox* marco(const QString& titulo, QWidget* padre = nullptr)
{
    auto* m = new QGroupBox(titulo, padre);
    return m;
}

// The date boxes stand out on light yellow; the presentation date, which only
// the save writes, is grey.
const QColor kAmarilloFecha(255, 255, 192);
const QColor kGrisFecha(192, 192, 192);

// The Base role is the background of a text box, so only the typing area changes colour.
void FondoFecha(QLineEdit* e, const QColor& c)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, c);
    e->setPalette(p);
}

// Phone columns are typed as Entero boxes but must not get the Entero tag:
// "CP01_DomFisc_Te_Caract" matches the first test and "CP01_DomFisc_Telefono" the second.
bool esTelefono(const QString& columna)
{
    return columna.endsWith(QLatin1String("Te_Caract"), Qt::CaseInsensitive) ||
        columna.contains(QLatin1String("_Telefono"), Qt::CaseInsensitive);
}
} // namespace

// ---- Construction ------------------------------------------------------------

Frm_CP01::Frm_CP01(const EntradaCP01& entrada, QWidget* padre) : Ventana(padre), entrada_(entrada)
{
    setObjectName(QStringLiteral("Frm_CP01"));
    setWindowTitle(QStringLiteral("Actualización de Datos"));
    SetHelpContextID(750);
    SetVentanaDeDatos(true);
    // The controls must exist before Form_Load, which finds them by name.
    construir();
    Form_Load();
}

Frm_CP01::~Frm_CP01() = default;

void Frm_CP01::construir()
{
    // The object name from NombreControl is what the accessors (Fecha(i), Entero(i) and the rest)
    // and the check routines look up. An empty column leaves the box unbound, as the
    // natural-person name box, which enlazarNombres ties to the bound one instead.
    auto linea = [this](QWidget* padre, const QString& familia, int indice, const QString& columna, int largo) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(NombreControl(familia, indice));
        if (!columna.isEmpty()) e->setProperty("DataField", columna);
        if (largo > 0) FijarAnchoTecleo(e, largo);
        if (familia == QLatin1String("Fecha")) {
            FijarTag(e, QStringLiteral("Fecha"));
            FondoFecha(e, kAmarilloFecha);
        } else if (familia == QLatin1String("DiaMes"))
            FijarTag(e, QStringLiteral("DiaMes"));
        else if (familia == QLatin1String("Entero") && !esTelefono(columna))
            FijarTag(e, QStringLiteral("Entero"));
        // Wide enough for what may be typed, within reason.
        const int chars = qBound(3, largo > 0 ? largo : 12, 34);
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars * 3 / 4 + 12);
        // Only short boxes, up to 14 characters, get a maximum width; longer text boxes may grow
        // with the grid column they span.
        if (largo > 0 && largo <= 14)
            e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * largo + 16);
        // A number or a date as wide as the box takes is read whole.
        const bool cifras = familia == QLatin1String("Entero") || familia == QLatin1String("Fecha") ||
            familia == QLatin1String("DiaMes");
        // A sample of largo zeros, e.g. "0000000000" for a date of 10, asks for room for the
        // longest value of that kind.
        if (cifras && largo > 0 && largo <= 14) AnchoParaElMasLargo(e, {QString(largo, QLatin1Char('0'))});
        return e;
    };
    // Index 200 is the M/F sex list, so it needs only 3 characters; every other list asks for 14.
    // NoInsert keeps typed text from being added to the list.
    auto combo = [this](QWidget* padre, int indice, const QString& columna) {
        auto* c = new QComboBox(padre);
        c->setObjectName(NombreControl(QStringLiteral("Combo1"), indice));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(indice == 200 ? 3 : 14);
        if (!columna.isEmpty()) c->setProperty("DataField", columna);
        // A legal form or a VAT condition is read whole once chosen.
        AnchoParaElMasLargo(c);
        return c;
    };
    auto mascara = [this](QWidget* padre, const QString& familia, int indice, const QString& columna) {
        auto* m = new MaskEdBox(padre);
        m->setObjectName(NombreControl(familia, indice));
        m->setProperty("DataField", columna);
        // The widths come from the sample "00-00000000/0", so a full masked number fits with a
        // margin.
        m->setMinimumWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("00-00000000/0")) + 20);
        m->setMaximumWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("00-00000000/0")) + 40);
        return m;
    };
    // Hidden labels, children of the window, hold values the data layer binds by DataField but the
    // user never sees: the keys, the person kind, the filing kind and the option mirrors.
    auto oculta = [this](const QString& nombre, const QString& columna) {
        auto* l = new QLabel(this);
        l->setObjectName(nombre);
        if (!columna.isEmpty()) l->setProperty("DataField", columna);
        l->hide();
        return l;
    };

    resize(1010, 700);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);

    Cmd_ID = oculta(QStringLiteral("Cmd_ID"), QStringLiteral("Cmd_ID"));
    CP01_ID = oculta(QStringLiteral("CP01_ID"), QStringLiteral("CP01_ID"));
    // Lab_Personas holds the person kind that CambiaPersonaJuridica and the CUIT check read;
    // Lab_TipoTramite holds the filing kind that NumeroTramite and prepararPorTramite read.
    Lab_Personas = oculta(QStringLiteral("Lab_Personas"), QStringLiteral("CP01_Personas"));
    Lab_TipoTramite = oculta(QStringLiteral("Lab_TipoTramite"), QStringLiteral("CP01_Tramite"));
    Lab_FormCP01 = oculta(QStringLiteral("Lab_FormCP01"), QStringLiteral("CP01_FormCP01"));

    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    raiz->addWidget(vsIndexTab1, 1);

    // ---- Page 0: the person, natural or legal.
    auto* pag0 = new QWidget;
    auto* l0 = new QVBoxLayout(pag0);
    // Panel 0 is the natural person and panel 1 the legal person; CambiaPersonaJuridica keeps only
    // one of them visible.
    for (int i = 0; i < 2; ++i) {
        Pict_Personas[i] = new QWidget(pag0);
        Pict_Personas[i]->setObjectName(NombreControl(QStringLiteral("Pict_Personas"), i));
        l0->addWidget(Pict_Personas[i], 1);
    }
    {
        // Natural person.
        auto* lp = new QVBoxLayout(Pict_Personas[0]);
        lp->setContentsMargins(0, 0, 0, 0);
        auto* m = marco(QStringLiteral("Datos de la Persona Física"), Pict_Personas[0]);
        auto* g = new QGridLayout(m);
        Filas f(g);
        f.add(QStringLiteral("Apellido y Nombre"), linea(m, QStringLiteral("Contribuyente"), 1, QString(), 80), 5);
        f.fin();
        // Combos 3 (here) and 0 (on the legal panel) both show the person kind; they are unbound,
        // filled in cargarListas, and kept in step through Lab_Personas.
        f.add(QStringLiteral("Tipo de Persona"), combo(m, 3, QString()));
        f.fin();
        f.add(QStringLiteral("Tipo Doc"), combo(m, 100, QStringLiteral("CP01_PerFis_TipoDoc")));
        f.add(QStringLiteral("Número Doc."),
              linea(m, QStringLiteral("Entero"), IndicesCP01::kDocumentoPersona, QStringLiteral("CP01_PerFis_NumDoc"),
                    10));
        f.add(QStringLiteral("Fecha Nacimiento"),
              linea(m, QStringLiteral("Fecha"), 0, QStringLiteral("CP01_PerFis_FhNacim"), 10));
        f.fin();
        f.add(QStringLiteral("Sexo"), combo(m, 200, QStringLiteral("CP01_PerFis_Sexo")));
        f.add(QStringLiteral("Nacionalidad"), combo(m, 1, QStringLiteral("CP01_PerFis_Nacionalidad")));
        f.add(QStringLiteral("Estado Civil"), combo(m, 2, QStringLiteral("CP01_PerFis_EstadoCivil")));
        f.fin();
        f.estirarUltima();
        lp->addWidget(m);
        lp->addStretch(1);
    }
    {
        // Legal person.
        auto* lp = new QVBoxLayout(Pict_Personas[1]);
        lp->setContentsMargins(0, 0, 0, 0);
        auto* m = marco(QStringLiteral("Datos de la Persona Jurídica"), Pict_Personas[1]);
        auto* g = new QGridLayout(m);
        Filas f(g);
        // Contribuyente 0 is the bound name; Contribuyente 1 on the natural panel only mirrors it,
        // so the name is stored once whatever panel is shown.
        f.add(QStringLiteral("Razón Social"),
              linea(m, QStringLiteral("Contribuyente"), 0, QStringLiteral("CP01_Contribuyente"), 80), 5);
        f.fin();
        f.add(QStringLiteral("Tipo de Persona"), combo(m, 0, QString()));
        f.add(QStringLiteral("Naturaleza Jurídica"), combo(m, 4, QStringLiteral("CP01_PerJur_Nat_Juridica")), 3);
        f.fin();
        f.add(QStringLiteral("Fecha Creación"),
              linea(m, QStringLiteral("Fecha"), 7, QStringLiteral("CP01_PerJur_FechaCreac"), 10));
        f.add(QStringLiteral("Duración en Años"),
              linea(m, QStringLiteral("Entero"), 3, QString::fromUtf8("CP01_PerJur_DuracionAños"), 2));
        f.fin();
        f.estirarUltima();

        auto* fila2 = new QHBoxLayout;
        auto* igj = marco(QStringLiteral("Inscripción Direcc. Pers. Jurid."), Pict_Personas[1]);
        Filas fi(new QGridLayout(igj));
        fi.add(QStringLiteral("N°"),
               linea(igj, QStringLiteral("Text1"), 10, QStringLiteral("CP01_PerJur_InscIGJ_Numero"), 6));
        fi.add(QStringLiteral("Fecha"),
               linea(igj, QStringLiteral("Fecha"), 9, QStringLiteral("CP01_PerJur_InscIGJ_Fecha"), 10));
        auto* firma = marco(QStringLiteral("Carácter de la Firma"), Pict_Personas[1]);
        firma->setObjectName(QStringLiteral("Frame1"));
        auto* lf = new QHBoxLayout(firma);
        // Options 0 to 2 form group 0 of Option3d1_Click; their choice is mirrored into
        // OptionResul[0], bound below to the first responsable's signature column.
        const char* firmas[3] = {"Individual", "Conjunta", "Indistinta"};
        for (int i = 0; i < 3; ++i) {
            auto* o = new QRadioButton(QString::fromUtf8(firmas[i]), firma);
            o->setObjectName(NombreControl(QStringLiteral("Option3d1"), i));
            lf->addWidget(o);
        }
        fila2->addWidget(igj);
        fila2->addWidget(firma);
        fila2->addStretch(1);

        vsIndexTab2 = new QTabWidget(Pict_Personas[1]);
        vsIndexTab2->setObjectName(QStringLiteral("vsIndexTab2"));
        // Tab k holds Responsable k+1, which is what the page returned by RevisarCUITs (b-1)
        // relies on. Each responsable's control indices come from its row of kResponsables.
        for (int k = 0; k < 5; ++k) {
            const IndicesResponsable& x = kResponsables[k];
            const QString p = QStringLiteral("CP01_PerJur_Resp%1_").arg(k + 1);
            auto* pag = new QWidget;
            auto* lr = new QVBoxLayout(pag);
            auto* datos = marco(QStringLiteral("Integrante"), pag);
            Filas fr(new QGridLayout(datos));
            fr.add(QStringLiteral("Apellido y Nombre del Integrante"),
                   linea(datos, QStringLiteral("Txt_Only"), x.apellido, p + "ApellidoNombre", 50), 5);
            fr.fin();
            fr.add(QStringLiteral("Tipo Doc"), combo(datos, x.tipoDoc, p + "TipoDoc"));
            fr.add(QStringLiteral("Número Doc."), linea(datos, QStringLiteral("Entero"), x.numDoc, p + "NumDoc", 10));
            fr.add(QStringLiteral("Fecha Nacimiento"),
                   linea(datos, QStringLiteral("Fecha"), x.fhNacim, p + "FhNacim", 10));
            fr.fin();
            fr.add(QStringLiteral("Cargo que Ocupa"),
                   linea(datos, QStringLiteral("Text1"), x.cargo,
                         k == 1 ? QStringLiteral("CP01_PerJur_Res2_Cargo") : p + "Cargo", 20));
            fr.add(QStringLiteral("CUIT"), mascara(datos, QStringLiteral("CUIT"), x.cuit, p + "CUIT"));
            fr.fin();
            fr.estirarUltima();
            auto* dom = marco(QStringLiteral("Domicilio Particular"), pag);
            Filas fd(new QGridLayout(dom));
            fd.add(QStringLiteral("Domicilio Particular - Calle"),
                   linea(dom, QStringLiteral("Text1"), x.domicilio, p + "Domicilio", 50), 5);
            fd.add(QStringLiteral("Número"), linea(dom, QStringLiteral("Entero"), x.domNumero, p + "DomNumero", 6));
            fd.fin();
            fd.add(QStringLiteral("Monoblock"), linea(dom, QStringLiteral("Text1"), x.monobloc, p + "Monobloc", 6));
            fd.add(QStringLiteral("PTA"), linea(dom, QStringLiteral("Text1"), x.planta, p + "Planta", 2));
            fd.add(QStringLiteral("Dpto"), linea(dom, QStringLiteral("Text1"), x.depto, p + "Depto", 4));
            fd.add(QStringLiteral("Piso"), linea(dom, QStringLiteral("Entero"), x.piso, p + "Piso", 2));
            fd.add(QStringLiteral("Oficina"), linea(dom, QStringLiteral("Text1"), x.oficina, p + "Oficina", 4));
            fd.fin();
            fd.add(QStringLiteral("Localidad"),
                   linea(dom, QStringLiteral("Txt_Only"), x.localidad, p + "Localidad", 25), 3);
            fd.add(QStringLiteral("Provincia"), combo(dom, x.provincia, p + "Provincia"), 3);
            fd.fin();
            fd.estirarUltima();
            lr->addWidget(datos);
            lr->addWidget(dom);
            lr->addStretch(1);
            vsIndexTab2->addTab(pag, QStringLiteral("Responsable %1").arg(k + 1));
        }
        lp->addWidget(m);
        lp->addLayout(fila2);
        lp->addWidget(vsIndexTab2, 1);
    }
    OptionResul[0] = oculta(QStringLiteral("OptionResul_0"), QStringLiteral("CP01_PerJur_Resp1_Firma"));
    vsIndexTab1->addTab(pag0, QStringLiteral("Personas"));

    // ---- Page 1: complementary information.
    {
        auto* pag = new QWidget;
        auto* lp = new QVBoxLayout(pag);
        auto* id = marco(QStringLiteral("Identificación"), pag);
        Filas f(new QGridLayout(id));
        f.add(QStringLiteral("CUIT"), mascara(id, QStringLiteral("CUIT"), 0, QStringLiteral("CP01_CUIT")));
        f.add(QStringLiteral("Ingresos Brutos"),
              mascara(id, QStringLiteral("IngBrut"), 0, QStringLiteral("CP01_IngBrut")));
        f.fin();
        f.add(QStringLiteral("Cond IVA"), combo(id, 5, QStringLiteral("CP01_RegPubCom_CondIVA")), 3);
        f.fin();
        f.add(QStringLiteral("Cierre del Ejercicio (Día/Mes)"),
              linea(id, QStringLiteral("DiaMes"), 0, QStringLiteral("CP01_RegPubCom_FechaCierre"), 5));
        f.fin();
        f.estirarUltima();
        auto* rpc = marco(QStringLiteral("Inscripción en el registro público de comercio"), pag);
        Filas fr(new QGridLayout(rpc));
        fr.add(QStringLiteral("Número"),
               linea(rpc, QStringLiteral("Entero"), 1, QStringLiteral("CP01_RegPubCom_Numero"), 6));
        fr.add(QStringLiteral("Año"),
               linea(rpc, QStringLiteral("Entero"), 2, QString::fromUtf8("CP01_RegPubCom_Año"), 4));
        fr.add(QStringLiteral("Fecha"),
               linea(rpc, QStringLiteral("Fecha"), 1, QStringLiteral("CP01_RegPubCom_Fecha"), 10));
        fr.fin();
        fr.add(QStringLiteral("Tomo"),
               linea(rpc, QStringLiteral("Text1"), 3, QStringLiteral("CP01_RegPubCom_Tomo"), 5));
        fr.add(QStringLiteral("Folio"),
               linea(rpc, QStringLiteral("Text1"), 2, QStringLiteral("CP01_RegPubCom_Folio"), 10));
        fr.fin();
        fr.estirarUltima();
        Frame2 = marco(QStringLiteral("Sistema de Pago Mensual"), pag);
        Frame2->setObjectName(QStringLiteral("Frame2"));
        auto* lf = new QHBoxLayout(Frame2);
        // Options 10 and 11 form group 1 (index / 10); their caption is mirrored into
        // OptionResul[1], bound to the payment system column.
        for (int i : {10, 11}) {
            auto* o = new QRadioButton(i == 10 ? QStringLiteral("CP03") : QStringLiteral("SID3"), Frame2);
            o->setObjectName(NombreControl(QStringLiteral("Option3d1"), i));
            lf->addWidget(o);
        }
        lf->addStretch(1);
        lp->addWidget(id);
        lp->addWidget(rpc);
        lp->addWidget(Frame2);
        lp->addStretch(1);
        vsIndexTab1->addTab(pag, QStringLiteral("Inf. Complementaria"));
    }
    OptionResul[1] = oculta(QStringLiteral("OptionResul_1"), QStringLiteral("CP01_InfComp_SistemaPago"));

    // ---- Page 2: fiscal domicile.
    {
        auto* pag = new QWidget;
        auto* lp = new QVBoxLayout(pag);
        auto* dom = marco(QStringLiteral("Domicilio Fiscal"), pag);
        const QString p = QStringLiteral("CP01_DomFisc_");
        Filas f(new QGridLayout(dom));
        f.add(QStringLiteral("Domicilio Fiscal - Calle"), linea(dom, QStringLiteral("Text1"), 35, p + "Domicilio", 50),
              5);
        f.add(QStringLiteral("Número"), linea(dom, QStringLiteral("Entero"), kFiscal.domNumero, p + "DomNumero", 6));
        f.fin();
        f.add(QStringLiteral("Monoblock"), linea(dom, QStringLiteral("Text1"), 37, p + "Monoblock", 6));
        f.add(QStringLiteral("PTA"), linea(dom, QStringLiteral("Text1"), 38, p + "Planta", 2));
        f.add(QStringLiteral("Dpto"), linea(dom, QStringLiteral("Text1"), 39, p + "Depto", 4));
        f.add(QStringLiteral("Piso"), linea(dom, QStringLiteral("Entero"), kFiscal.piso, p + "Piso", 2));
        f.add(QStringLiteral("Oficina"), linea(dom, QStringLiteral("Text1"), 41, p + "Oficina", 4));
        f.fin();
        f.add(QStringLiteral("Carac. Te."), linea(dom, QStringLiteral("Entero"), kFiscal.teCaract, p + "Te_Caract", 6));
        f.add(QStringLiteral("Teléfono"), linea(dom, QStringLiteral("Entero"), kFiscal.telefono, p + "Telefono", 14),
              3);
        f.add(QStringLiteral("C. Postal"), linea(dom, QStringLiteral("Entero"), kFiscal.codPostal, p + "CodPostal", 5));
        f.fin();
        f.add(QStringLiteral("Localidad"), linea(dom, QStringLiteral("Txt_Only"), 42, p + "Localidad", 25), 3);
        f.add(QStringLiteral("Provincia"), combo(dom, 306, p + "Provincia"), 3);
        f.fin();
        f.add(QStringLiteral("Correo Electrónico"), linea(dom, QStringLiteral("Text1"), 0, p + "Email", 50), 5);
        f.fin();
        f.estirarUltima();
        lp->addWidget(dom);
        lp->addStretch(1);
        vsIndexTab1->addTab(pag, QStringLiteral("Domicilio Fiscal"));
    }

    // ---- Page 3: businesses 1 to 3 and the store openings.
    {
        auto* pag = new QWidget;
        auto* lp = new QVBoxLayout(pag);
        vsIndexTab3 = new QTabWidget(pag);
        vsIndexTab3->setObjectName(QStringLiteral("vsIndexTab3"));
        lp->addWidget(vsIndexTab3);
        // Grid n+1 and its array go together: grids 1 to 3 are the businesses, grid 4 the store
        // openings, matching GrillaNumero and ArrayNumero.
        Grilla** grillas[4] = {&TDBGrid1, &TDBGrid2, &TDBGrid3, &TDBGrid4};
        XArrayDB* arrays[4] = {&ArrayComercio1, &ArrayComercio2, &ArrayComercio3, &ArrayAperturas};
        for (int n = 0; n < 4; ++n) {
            const IndicesComercio& x = kComercios[n];
            const QString p = n < 3 ? QStringLiteral("CP01_Activ_") : QStringLiteral("Com_Activ_");
            const QString s = n == 1 ? QStringLiteral("2") : (n == 2 ? QStringLiteral("3") : QString());
            // Worked names: business 1 gives "CP01_Activ_Nombre", business 2 "CP01_Activ_Nombre2",
            // and the store opening "Com_Activ_Nombre".
            auto col = [&](const char* campo) { return p + QString::fromUtf8(campo) + s; };
            Picture3[n] = new QWidget;
            Picture3[n]->setObjectName(NombreControl(QStringLiteral("Picture3"), n));
            auto* panel = new QVBoxLayout(Picture3[n]);
            QWidget* destino = Picture3[n];
            QVBoxLayout* columna = panel;
            // The activities' grid and its buttons: across the whole page, so
            // that every column is in view beside the list of stores too.
            QVBoxLayout* abajo = panel;
            // For the store openings panel becomes the right-hand column beside the list, so the
            // fields go there while the grid and buttons still go into abajo, the panel's full
            // width.
            if (n == 3) {
                // The store openings: the list beside the store's fields.
                auto* h = new QHBoxLayout;
                auto* izq = new QVBoxLayout;
                auto* lab = new QLabel(QStringLiteral("Seleccione por Nombre Fantasía"), Picture3[n]);
                Lst_Com = new ListaDatos(Picture3[n]);
                Lst_Com->setObjectName(QStringLiteral("Lst_Com"));
                Lst_Com->setMinimumWidth(190);
                Lst_Com->setMaximumWidth(230);
                izq->addWidget(lab);
                izq->addWidget(Lst_Com, 1);
                h->addLayout(izq);
                columna = new QVBoxLayout;
                h->addLayout(columna, 1);
                panel->addLayout(h, 1);
                panel = columna;
            }
            auto* com = marco(n < 3 ? QStringLiteral("Comercio %1").arg(n + 1) : QStringLiteral("Apertura de Comercio"),
                              destino);
            Filas fc(new QGridLayout(com));
            fc.add(QStringLiteral("Nombre Fantasía"),
                   linea(com, QStringLiteral("Fantasia"), x.fantasia, col("Nombre"), 30), 3);
            fc.add(QStringLiteral("Comercio N°"), linea(com, QStringLiteral("Entero"), x.comerNum, col("ComerNum"), 3));
            fc.add(QStringLiteral("Fecha Inicio"),
                   linea(com, QStringLiteral("Fecha"), x.fhInicio, col("FhInicio"), 10));
            fc.fin();
            fc.estirarUltima();
            auto* dom = marco(QStringLiteral("Domicilio dónde desarrolla la actividad"), destino);
            Filas fd(new QGridLayout(dom));
            fd.add(QStringLiteral("Domicilio - Calle"),
                   linea(dom, QStringLiteral("Txt_Only"), x.domicilio, col("Domicilio"), 50), 5);
            fd.add(QStringLiteral("Número"),
                   linea(dom, QStringLiteral("Entero"), x.domicNumero, col("DomicNumero"), 6));
            fd.fin();
            // Four lines, as the fiscal domicile: beside the list of stores
            // a line of all the address's parts has not the room for them.
            fd.add(QStringLiteral("Monoblock"), linea(dom, QStringLiteral("Text1"), x.monoblock, col("Monoblock"), 6));
            fd.add(QStringLiteral("PTA"), linea(dom, QStringLiteral("Text1"), x.planta, col("Planta"), 2));
            fd.add(QStringLiteral("Dpto"), linea(dom, QStringLiteral("Text1"), x.depto, col("Depto"), 4));
            fd.add(QStringLiteral("Piso"), linea(dom, QStringLiteral("Entero"), x.piso, col("Piso"), 2));
            fd.add(QStringLiteral("Oficina"), linea(dom, QStringLiteral("Text1"), x.oficina, col("Oficina"), 4));
            fd.fin();
            fd.add(QStringLiteral("Carac. Te."), linea(dom, QStringLiteral("Entero"), x.teCaract, col("Te_Caract"), 6));
            fd.add(QStringLiteral("Número Te"), linea(dom, QStringLiteral("Entero"), x.telefono, col("Telefono"), 14),
                   3);
            fd.add(QStringLiteral("C. Postal"), linea(dom, QStringLiteral("Entero"), x.codPostal, col("CodPostal"), 5));
            fd.fin();
            fd.add(QStringLiteral("Localidad"),
                   linea(dom, QStringLiteral("Txt_Only"), x.localidad, col("Localidad"), 25), 5);
            auto* prov = new QLabel(QStringLiteral("VALDORA"), dom);
            prov->setObjectName(NombreControl(QStringLiteral("Lab_Provincia"), n));
            fd.add(QStringLiteral("Provincia"), prov);
            fd.fin();
            fd.estirarUltima();
            panel->addWidget(com);
            panel->addWidget(dom);

            auto* g = new Grilla(destino);
            g->setObjectName(QStringLiteral("TDBGrid%1").arg(n + 1));
            *grillas[n] = g;
            // The array is prepared before the grid is bound to it, and the columns are configured
            // only once it is bound.
            CP01::PrepararArray(*arrays[n]);
            g->SetArray(arrays[n]);
            const QStringList& caps = CP01::CaptionsActividad();
            const int anchos[8] = {70, 300, 60, 104, 80, 90, 90, 60};
            for (int c = 0; c < CP01::kColumnasActividad; ++c) {
                ColumnaGrilla& cg = g->Columna(c);
                cg.Caption = caps[c];
                cg.Width = anchos[c];
                // Columns up to ColMinimo, in index order, are read-only and tinted; the ones
                // after it are white and editable. aplicarColumnaCese borrows these two colours
                // for the cease column.
                cg.Locked = c <= CP01::ColMinimo;
                if (c == CP01::ColAlicuota || c == CP01::ColMinimo) cg.NumberFormat = QStringLiteral("Standard");
                if (c == CP01::ColNumEmp) cg.NumberFormat = QStringLiteral("General Number");
                if (c <= CP01::ColMinimo)
                    cg.BackColor = QColor(0xEE, 0xEE, 0xE6);
                else
                    cg.BackColor = QColor(Qt::white);
                if (c == CP01::ColAlicuota || c == CP01::ColNumEmp || c == CP01::ColMinimo)
                    cg.Alignment = Qt::AlignRight | Qt::AlignVCenter;
            }
            // Codes, amounts and dates are read whole; the activity's name
            // takes what room the page leaves.
            g->Columna(CP01::ColCodigo).Muestras = {QStringLiteral("000000")};
            g->Columna(CP01::ColDenominacion).Elastica = true;
            g->Columna(CP01::ColDenominacion).Width = 160;
            g->Columna(CP01::ColAlicuota).Muestras = {VB::Format(999.99, QStringLiteral("Standard"))};
            g->Columna(CP01::ColNumEmp).Muestras = {QStringLiteral("99999")};
            g->Columna(CP01::ColMinimo).Muestras = {VB::Format(9999999.99, QStringLiteral("Standard"))};
            for (int c : {int(CP01::ColFecha), int(CP01::ColFhCese)})
                g->Columna(c).Muestras = {QStringLiteral("00/00/0000")};
            g->AplicarColumnas();
            // Six rows' height plus 30 pixels for the header and borders.
            g->setMinimumHeight(g->verticalHeader()->defaultSectionSize() * 6 + 30);
            abajo->addWidget(g, 1);

            auto* botones = new QHBoxLayout;
            auto boton = [&](const QString& nombre, const QString& caption) {
                auto* b = new QPushButton(caption, destino);
                b->setObjectName(nombre);
                if (caption == QLatin1String("&Agregar Actividad"))
                    b->setToolTip(QStringLiteral("Agregar una nueva actividad"));
                else if (caption == QLatin1String("Borrar Actividad"))
                    b->setToolTip(QStringLiteral("Borrar la actividad seleccionada"));
                botones->addWidget(b);
                return b;
            };
            // The business grids get add and remove buttons; the store openings also get their own
            // new, save, delete and print buttons.
            if (n < 3) {
                AgregActCom[n] =
                    boton(QStringLiteral("AgregActCom%1").arg(n + 1), QStringLiteral("&Agregar Actividad"));
                BorrarActcom[n] =
                    boton(QStringLiteral("BorrarActcom%1").arg(n + 1), QStringLiteral("Borrar Actividad"));
                botones->addStretch(1);
            } else {
                Cmd_ApCom_AgreAct = boton(QStringLiteral("Cmd_ApCom_AgreAct"), QStringLiteral("&Agregar Actividad"));
                Cmd_ApCom_BorrAct = boton(QStringLiteral("Cmd_ApCom_BorrAct"), QStringLiteral("Borrar Actividad"));
                botones->addStretch(1);
                Cmd_Com_Nuevo = boton(QStringLiteral("Cmd_Com_Nuevo"), QStringLiteral("Nuevo"));
                Cmd_Com_Guardar = boton(QStringLiteral("Cmd_Com_Guardar"), QStringLiteral("Guardar"));
                Cmd_Com_Borrar = boton(QStringLiteral("Cmd_Com_Borrar"), QStringLiteral("Borrar"));
                Cmd_ImpAperCom = boton(QStringLiteral("Cmd_ImpAperCom"), QStringLiteral("Imprimir"));
            }
            abajo->addLayout(botones);
            vsIndexTab3->addTab(Picture3[n],
                                n < 3 ? QStringLiteral("Comercio &%1").arg(n + 1) : QStringLiteral("Aperturas Com."));
        }
        vsIndexTab1->addTab(pag, QStringLiteral("Actividades"));
    }
    // The key of the store opening shown; cargarGrilla(4) and guardarGrilla(4) read it, and with
    // no key grid 4 holds a new store with no lines.
    Com_ID = oculta(QStringLiteral("Com_ID"), QStringLiteral("Com_ID"));

    // ---- Below the pages: presentation date and the filing's buttons.
    auto* pie = new QHBoxLayout;
    auto* labFecha = new QLabel(QStringLiteral("Fecha de presentación en Tesca"), this);
    // Fecha box 100 is the presentation date, bound to CP01_FechaPres; GuardarCP01 writes it and
    // puts the former value back if the save fails.
    QLineEdit* fecha100 = linea(this, QStringLiteral("Fecha"), 100, QStringLiteral("CP01_FechaPres"), 10);
    fecha100->setReadOnly(true);
    // Grey: the save sets it, it is never typed into.
    FondoFecha(fecha100, kGrisFecha);
    labFecha->setBuddy(fecha100);
    pie->addWidget(labFecha);
    pie->addWidget(fecha100);
    pie->addStretch(1);
    // A button's hint is its tool tip: the window's one strip is for its
    // notices, which a hint written into it would blank or replace.
    auto boton = [&](const QString& nombre, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(nombre);
        if (!hint.isEmpty()) b->setToolTip(hint);
        return b;
    };
    Guardar = boton(QStringLiteral("Guardar"), QStringLiteral("&Guardar"), QStringLiteral("Guardar datos del CP01"));
    Cmd_Imprimir = boton(QStringLiteral("Cmd_Imprimir"), QStringLiteral("&Imprimir"),
                         QStringLiteral("Guardar e imprimir formulario CP01"));
    Com_Help = boton(QStringLiteral("Com_Help"), QStringLiteral("&Ayuda"), QStringLiteral("Ingresar a la Ayuda"));
    Cmd_Aceptar = boton(QStringLiteral("Cmd_Aceptar"), QStringLiteral("&Salir"), QString());
    FijarCausaValidacion(Cmd_Aceptar, false);
    Cmd_PreviewPrint = boton(QStringLiteral("Cmd_PreviewPrint"), QStringLiteral("Imprimir"), QString());
    Cmd_PreviewCancel = boton(QStringLiteral("Cmd_PreviewCancel"), QStringLiteral("Cancelar Impresion"), QString());
    Cmd_PreviewPrint->hide();
    Cmd_PreviewCancel->hide();
    for (QPushButton* b : {Cmd_PreviewPrint, Cmd_PreviewCancel, Guardar, Cmd_Imprimir, Com_Help, Cmd_Aceptar})
        pie->addWidget(b);
    raiz->addLayout(pie);

    // The cover over the controls while the window prepares itself.
    TapaPict = new QFrame(this);
    TapaPict->setObjectName(QStringLiteral("TapaPict"));
    TapaPict->setAutoFillBackground(true);
    TapaPict->hide();

    connect(Guardar, &QPushButton::clicked, this, &Frm_CP01::Guardar_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &Frm_CP01::Cmd_Aceptar_Click);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_CP01::Com_Help_Click);
    for (int i : {0, 1, 2, 10, 11}) {
        QRadioButton* o = Option3d1(i);
        // A group may have none selected: a click on the selected option clears it.
        o->setAutoExclusive(false);
        connect(o, &QRadioButton::clicked, this, [this, i] { Option3d1_Click(i); });
    }
    // These run only now, when every control they look up by name exists.
    enlazarNombres();
    conectarCampos();
    prepararImpresion();
}

// The natural-person name box is not bound: it shows and edits the bound one.
void Frm_CP01::enlazarNombres()
{
    // sincronizandoNombre_ is set while either handler writes the other box, so the write does not
    // send its textChanged back into the first box.
    QLineEdit* ligado = Contribuyente(0);
    QLineEdit* fisica = Contribuyente(1);
    connect(fisica, &QLineEdit::textChanged, this, [this, ligado](const QString& t) {
        if (sincronizandoNombre_) return;
        sincronizandoNombre_ = true;
        ligado->setText(t);
        sincronizandoNombre_ = false;
    });
    connect(ligado, &QLineEdit::textChanged, this, [this, fisica](const QString& t) {
        if (sincronizandoNombre_) return;
        sincronizandoNombre_ = true;
        fisica->setText(t);
        sincronizandoNombre_ = false;
    });
}

// ---- Access to the control arrays ---------------------------------------------

QLineEdit* Frm_CP01::Text1(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Text1"), i); }
QLineEdit* Frm_CP01::Txt_Only(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Txt_Only"), i); }
QLineEdit* Frm_CP01::Entero(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Entero"), i); }
QLineEdit* Frm_CP01::Fecha(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Fecha"), i); }
QLineEdit* Frm_CP01::DiaMes(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("DiaMes"), i); }
QLineEdit* Frm_CP01::Fantasia(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Fantasia"), i); }
QLineEdit* Frm_CP01::Contribuyente(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Contribuyente"), i); }
QComboBox* Frm_CP01::Combo1(int i) const { return Ctl<QComboBox>(this, QStringLiteral("Combo1"), i); }
MaskEdBox* Frm_CP01::CUIT(int i) const { return Ctl<MaskEdBox>(this, QStringLiteral("CUIT"), i); }
MaskEdBox* Frm_CP01::IngBrut(int i) const { return Ctl<MaskEdBox>(this, QStringLiteral("IngBrut"), i); }
QRadioButton* Frm_CP01::Option3d1(int i) const { return Ctl<QRadioButton>(this, QStringLiteral("Option3d1"), i); }

// Numbers outside 1 to 4 give null, and callers such as aplicarColumnaCese and mostrarEscritas
// dereference the result, so they pass only 1 to 4.
Grilla* Frm_CP01::GrillaNumero(int n) const
{
    switch (n) {
    case 1:
        return TDBGrid1;
    case 2:
        return TDBGrid2;
    case 3:
        return TDBGrid3;
    case 4:
        return TDBGrid4;
    default:
        return nullptr;
    }
}

// Any number other than 2, 3 or 4, e.g. 0 or 5, falls back to business 1's array, unlike
// GrillaNumero.
XArrayDB& Frm_CP01::ArrayNumero(int n)
{
    switch (n) {
    case 2:
        return ArrayComercio2;
    case 3:
        return ArrayComercio3;
    case 4:
        return ArrayAperturas;
    default:
        return ArrayComercio1;
    }
}

int Frm_CP01::NumeroTramite() const { return CP01::NumeroTramite(Lab_TipoTramite->text()); }

// ---- Load ----------------------------------------------------------------------

void Frm_CP01::Form_Load()
{
    // The pages start on their first tab, and the cover stays up until Form_Activate has read the
    // filing.
    MiModulo::Util().PrepararFormulario(this);
    vsIndexTab1->setCurrentIndex(0);
    vsIndexTab2->setCurrentIndex(0);
    vsIndexTab3->setCurrentIndex(0);
    TapaPict->raise();
    TapaPict->show();

    // A key of zero or less leaves Cmd_ID empty, so its toLongLong gives 0 later.
    Cmd_ID->setText(entrada_.cmdId > 0 ? QString::number(entrada_.cmdId) : QString());
    CP01_ID->setText(entrada_.menuCP01Id);

    // The lists first: filling them leaves every combo without a choice, which
    // would blank the person kind shown in both "Tipo de Persona" combos.
    cargarListas();

    // Personas 0 shows the natural panel and 1 the legal one; any other value leaves both panels
    // and Lab_Personas as built.
    if (entrada_.personas == 0) {
        Pict_Personas[0]->show();
        Pict_Personas[1]->hide();
        PonerPersonas(QStringLiteral("FISICAS"));
    } else if (entrada_.personas == 1) {
        Pict_Personas[0]->hide();
        Pict_Personas[1]->show();
        PonerPersonas(QStringLiteral("JURIDICAS"));
    }

    DatosCargados = false;
    TramiteElegido = entrada_.tramiteElegido;
    // No chosen kind means an existing filing is being modified; with a kind, nuevo() in
    // cargarTramite turns what is read into a new filing.
    TramiteExistente = TramiteElegido.isEmpty();

    // A file that cannot be read for one grid is said once: the grids after it
    // are marked unread without trying, and each is read again before it is used.
    bool leidas = true;
    // Example: if grid 2 fails, grids 3 and 4 are marked unread without a read, so one error
    // message is shown; grid 4 counts as unread only when Com_ID holds a positive key, since
    // without one cargarGrilla(4) has nothing to read.
    for (int n = 1; n <= 4; ++n) {
        if (leidas)
            leidas = cargarGrilla(n);
        else
            lineasSinLeer_[n] = n < 4 || Com_ID->text().toLongLong() > 0;
    }

    // The store list query is keyed by the filing's key as it stands after the load.
    SQLComercios = AperturasCP01::SqlComercios(CP01_ID->text().toLongLong());
}

void Frm_CP01::cargarListas()
{
    AccesoDatos& datos = MiModulo::Datos();
    // Activated is sent only for a user's pick, so the setCurrentIndex calls in
    // Lab_Personas_Change do not come back here; Procesando() keeps a pick during a save from
    // changing the person kind.
    for (int i : {0, 3}) {
        Combo1(i)->addItems({QStringLiteral("FISICAS"), QStringLiteral("JURIDICAS")});
        FijarTag(Combo1(i), QStringLiteral("10"));
        Combo1(i)->setCurrentIndex(-1);
        connect(Combo1(i), qOverload<int>(&QComboBox::activated), this, [this, i](int) {
            // The person kind picked on either panel becomes the filing's.
            if (!Procesando() && !Combo1(i)->currentText().isEmpty()) PonerPersonas(Combo1(i)->currentText());
        });
    }
    const QString sql = QStringLiteral("Select TipoDoc from TipoDoc");
    // The value LlenarCombo returns becomes the Tag of each document-type combo 100 to 105; the
    // list is queried once and copied into 101 to 105.
    const int largoDoc = datos.LlenarCombo(Combo1(100), sql);
    for (int i = 100; i <= 105; ++i) {
        FijarTag(Combo1(i), QString::number(largoDoc));
        FijarAyudaControl(Combo1(i), 1010);
        if (i > 100)
            for (int k = 0; k < Combo1(100)->count(); ++k) Combo1(i)->addItem(Combo1(100)->itemText(k));
    }
    DescripcionesTipoDoc = QStringList();
    for (int k = 0; k <= Combo1(100)->count(); ++k) DescripcionesTipoDoc << QString();
    {
        Recordset rs;
        const QString sql = QStringLiteral("Select Descripcion from TipoDoc");
        // Descriptions are matched to the combo's items by position alone, and the loop stops at
        // the end of either the rows or the list.
        if (datos.AbrirConsulta(sql, rs) == 1)
            for (int k = 0; !rs.Eof() && k < DescripcionesTipoDoc.size(); rs.MoveNext(), ++k)
                DescripcionesTipoDoc[k] = rs.Texto(QStringLiteral("Descripcion"));
    }
    Combo1(200)->addItems({QStringLiteral("M"), QStringLiteral("F")});
    FijarTag(Combo1(200), QStringLiteral("1"));
    const std::pair<int, const char*> listas[] = {
        {1, "Select Pais from Paises order by Pais"},
        {2, "Select EstadoCivil from EstadoCivil "},
        {4, "Select Nat_Juridica FROM Nat_Juridica Order by val(Nat_Juridica) "},
        {5, "Select CondIva from Cond_Iva "},
        {301, "Select Provincia FROM Provincias "},
    };
    // Each list is queried once and its combo tagged with what LlenarCombo returns.
    for (const auto& [i, sql] : listas)
        FijarTag(Combo1(i), QString::number(datos.LlenarCombo(Combo1(i), QString::fromUtf8(sql))));
    // The province combos 302 to 306 take a copy of 301's items and its tag instead of querying
    // again.
    for (int i = 302; i <= 306; ++i) {
        FijarTag(Combo1(i), Tag(Combo1(301)));
        for (int k = 0; k < Combo1(301)->count(); ++k) Combo1(i)->addItem(Combo1(301)->itemText(k));
    }
    // Lists start with nothing chosen; the filing's values come with its load.
    for (QComboBox* c : findChildren<QComboBox*>()) c->setCurrentIndex(-1);
}

void Frm_CP01::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    // A spontaneous show comes from the window system (e.g. a restore); only shows made by the
    // program queue Form_Activate. Queued, it runs after the show has finished.
    if (!ev->spontaneous())
        QMetaObject::invokeMethod(
            this, [this] { Form_Activate(); }, Qt::QueuedConnection);
}

void Frm_CP01::Form_Activate()
{
    // The activation yields to the event loop while it loads: it must not start again meanwhile.
    if (TapaPict->isHidden() || activando_) return;
    activando_ = true;
    // Covers the window minus small margins; qMax keeps a tiny window from giving a negative size.
    TapaPict->setGeometry(2, 4, qMax(0, width() - 12), qMax(0, height() - 34));
    TapaPict->raise();
    TapaPict->show();
    MiModulo::Util().PrepararFormulario(this);
    setWindowTitle(QStringLiteral("Formulario CP01 ") + entrada_.contribuyente + QStringLiteral(" - (") +
                   (TramiteElegido.isEmpty() ? QStringLiteral(" Modificando Datos ") : TramiteElegido) +
                   QStringLiteral(")"));
    // Kind 4 is the store-opening filing; prepararPorTramite then disables everything but the
    // openings.
    if (CP01::NumeroTramite(TramiteElegido) == 4)
        Dlg::MsgBox(QStringLiteral("Ud. seleccionó apertura de comercio, no podrá actualizar otro tipo de datos") +
                        CrLf + QStringLiteral("que no esté relacionado con la misma..."),
                    Dlg::vbOKOnly, QString(), this);

    // The filing is read only on the first activation; the cover check above already stops later
    // ones.
    if (!DatosCargados) {
        DatosCargados = true;
        MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
        setCursor(Qt::WaitCursor);
        // Painted now, without running other events: a click meanwhile would re-enter half-loaded handlers.
        repaint();
        const bool leido = cargarTramite();
        OcultarMensaje();
        unsetCursor();
        // After a failed read of the filing a new one is copied from, the key is cleared so a
        // later save inserts a new filing of the chosen kind, not an update of the one that could
        // not be read.
        if (!leido && !TramiteExistente) {
            // Nothing was read: the new filing stays new, of the kind chosen.
            CP01_ID->setText(QString());
            Lab_TipoTramite->setText(TramiteElegido);
        }
        CambiaPersonaJuridica();
    }
    TapaPict->hide();
    prepararPorTramite();
}

bool Frm_CP01::cargarTramite()
{
    // A new Inscripción starts from nothing; every other opening reads the
    // filing it modifies, or the one a new filing is copied from.
    const qlonglong clave = entrada_.menuCP01Id.toLongLong();
    // Applied after a successful read too: a filing copied from an existing one loses its key and
    // presentation date, so the save inserts it with today's or an asked date.
    const auto nuevo = [this] {
        if (TramiteExistente) return;
        CP01_ID->setText(QString());
        Fecha(100)->setText(QString());
        Lab_TipoTramite->setText(TramiteElegido);
    };
    // A key of zero or less means nothing to read, so nothing is left unread.
    if (clave <= 0) {
        tramiteSinLeer_.clear();
        nuevo();
        return true;
    }
    AccesoDatos& datos = MiModulo::Datos();
    const QString sql = QStringLiteral("Select * from Form_Cp01 where CP01_ID = ") + QString::number(clave);
    // A key that names no row changes nothing (the data layer would empty
    // the fields, and with them the person kind the menu gave).
    Recordset hay;
    // AbrirConsulta returns 1 on success. The probe tells a read error from a key that names no
    // row before CargarControles runs the same query.
    if (datos.AbrirConsulta(sql, hay) != 1) {
        tramiteSinLeer_ = MiModulo::ConMotivoBase(QStringLiteral("No se pudieron leer los datos..."));
        Dlg::MsgBox(tramiteSinLeer_, Dlg::vbCritical, QString(), this);
        return false;
    }
    if (hay.Eof()) {
        tramiteSinLeer_ = CP01::TramiteBorrado();
        Dlg::MsgBox(tramiteSinLeer_, Dlg::vbCritical, QString(), this);
        return false;
    }
    // The probe is closed before the same query is run again to fill the controls.
    hay.Close();
    if (!datos.CargarControles(this, sql, QStringLiteral("CP01"))) {
        // Its own box said why.
        tramiteSinLeer_ = Dlg::ConMotivo(QStringLiteral("No se pudieron leer los datos..."), datos.UltimoError());
        return false;
    }
    tramiteSinLeer_.clear();
    // The bound hidden labels now hold the stored values; these calls carry them into the
    // person-kind combos, the panels and the option buttons.
    Lab_Personas_Change();
    OptionResul_Change(0);
    OptionResul_Change(1);
    nuevo();
    return true;
}

// Returns true only when the filing was read; a successful reread still returns false, so the
// caller's action stops and the user reviews the data first.
bool Frm_CP01::tramiteLeido()
{
    if (tramiteSinLeer_.isEmpty()) return true;
    // Read now; the action stops either way: what was typed over the unread
    // filing is not what is stored, and the user sees the filing first.
    if (!cargarTramite()) return false;
    CambiaPersonaJuridica();
    prepararPorTramite();
    Dlg::MsgBox(QStringLiteral("Se leyeron los datos del trámite: revíselos y vuelva a intentar la operación..."),
                Dlg::vbInformation, QString(), this);
    return false;
}

void Frm_CP01::prepararPorTramite()
{
    // A filing with no payment system chosen defaults to the caption of option 10, "CP03".
    if (OptionResul[1]->text().isEmpty()) PonerOptionResul(1, Option3d1(10)->text());

    const int k = NumeroTramite();
    // The store openings tab is shown only for kinds 2 to 6.
    vsIndexTab3->setTabVisible(3, k >= 2 && k <= 6);
    if (k == 4) {
        for (int i = 0; i < 3; ++i) Picture3[i]->setEnabled(false);
        Cmd_Imprimir->setEnabled(false);
        Guardar->setEnabled(false);
        vsIndexTab1->setCurrentIndex(3);
        vsIndexTab3->setCurrentIndex(3);
        // Kind 4 disables every line edit and combo bound to a CP01 column, leaving the store
        // opening's Com_ columns editable; the buttons that would change the filing's own data are
        // disabled too.
        for (QWidget* w : findChildren<QWidget*>()) {
            const QString campo = w->property("DataField").toString();
            if (!campo.startsWith(QLatin1String("CP01"), Qt::CaseInsensitive)) continue;
            // The presentation date is never typed into, and this filing's
            // save writes it: disabled, its grey box would hide the date.
            if (w == Fecha(100)) continue;
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) w->setEnabled(false);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{Combo1(0), Combo1(3), Frame2, AgregActCom[0], BorrarActcom[0],
                                                          AgregActCom[1], BorrarActcom[1], AgregActCom[2],
                                                          BorrarActcom[2], Contribuyente(1)})
            w->setEnabled(false);
    } else {
        for (int i = 0; i < 3; ++i) Picture3[i]->setEnabled(true);
        Cmd_Imprimir->setEnabled(true);
        Guardar->setEnabled(true);
    }
    const QString primero = Lab_TipoTramite->text().left(1);
    // The cease column is locked when the filing kind's text starts with "1" or "4", and editable
    // otherwise.
    aplicarColumnaCese(primero == QLatin1String("1") || primero == QLatin1String("4"));

    const int pagina = CP01::PaginaDelTramite(Lab_TipoTramite->text());
    if (pagina >= 0) vsIndexTab1->setCurrentIndex(pagina);
    // Cleared here, the end of the activation path, so the next activation may run; tramiteLeido
    // also reaches this without having set it.
    activando_ = false;
    // Opening on the store openings (a store-opening filing) counts as entering
    // them: a new filing is saved and its list shows the stores it takes over.
    if (vsIndexTab3->isTabVisible(3) && vsIndexTab3->currentIndex() == 3 && Lst_Com->count() == 0) vsIndexTab3_Cambio();
    focoAlAbrir();
}

void Frm_CP01::focoAlAbrir()
{
    // The name box is the start of a whole filing. A store-opening filing
    // types its store first ("Nombre Fantasía", where "Nuevo" puts it too),
    // and a filing that shows one page starts on that page's first field:
    // left to Qt the keyboard stays on a tab bar, or on a box the filing
    // disabled, and what is typed goes nowhere.
    QWidget* foco = focusWidget();
    // For kind 4 the store opening's name box takes the focus whatever Qt chose.
    if (NumeroTramite() == 4) {
        EnfocarAlAbrir(Ctl<QLineEdit>(this, QStringLiteral("Fantasia"), IndicesCP01::kComercios[3].fantasia));
    } else if (!foco || qobject_cast<QTabBar*>(foco) || !foco->isVisible() || !foco->isEnabled()) {
        QWidget* pagina = vsIndexTab1->currentWidget();
        // On the activities page the first field is sought in the business or store tab shown, not
        // in the outer page.
        if (vsIndexTab1->currentIndex() == 3) pagina = vsIndexTab3->currentWidget();
        EnfocarAlAbrir(PrimerCampo(pagina));
    }
}

void Frm_CP01::aplicarColumnaCese(bool bloqueada)
{
    // Locked takes the colour of the read-only code column, editable that of the date column, so
    // the cease column matches the others of its state.
    const QColor fondo =
        bloqueada ? TDBGrid1->Columna(CP01::ColCodigo).BackColor : TDBGrid1->Columna(CP01::ColFecha).BackColor;
    for (int n = 1; n <= 4; ++n) {
        Grilla* g = GrillaNumero(n);
        g->Columna(CP01::ColFhCese).Locked = bloqueada;
        g->Columna(CP01::ColFhCese).BackColor = fondo;
        g->AplicarColumnas();
    }
}

// ---- Activity grids ------------------------------------------------------------

bool Frm_CP01::cargarGrilla(int n)
{
    Grilla* g = GrillaNumero(n);
    XArrayDB& a = ArrayNumero(n);
    qlonglong clave;
    // Grid 4 is keyed by the store shown; grids 1 to 3 by the filing.
    if (n == 4) {
        clave = Com_ID->text().toLongLong();
        if (clave <= 0) {
            // A new store has no lines to read.
            CP01::PrepararArray(a);
            g->ReBind();
            lineasSinLeer_[n] = false;
            return true;
        }
    } else {
        clave = CP01_ID->text().toLongLong();
        // A new filing copied from another has no key yet (nuevo cleared it), so its lines are
        // read from the filing the menu gave, e.g. key 57, and will be written under the new key
        // at the first save.
        if (clave <= 0) clave = entrada_.menuCP01Id.toLongLong();
    }
    // On failure the array keeps what it held, so the grid is not emptied.
    if (!CP01::CargarLineas(MiModulo::Datos(), CP01::TablaDeGrilla(n), clave, a)) {
        // The grid keeps what it showed, marked unread: no save writes its
        // lines until a read has succeeded.
        lineasSinLeer_[n] = true;
        Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("Error al abrir acceder a las actividades...")),
                    Dlg::vbOKOnly, QString(), this);
        return false;
    }
    lineasSinLeer_[n] = false;
    g->ReBind();
    return true;
}

void Frm_CP01::PonerLineas(int n, const XArrayDB& lineas)
{
    // The lines given replace the whole array and count as read, as if loaded.
    ArrayNumero(n) = lineas;
    lineasSinLeer_[n] = false;
    GrillaNumero(n)->ReBind();
}

bool Frm_CP01::LineasSinLeer(int n) const { return n >= 1 && n <= 4 && lineasSinLeer_[n]; }

// Rereads only a grid marked unread; callers pass 1 to 4.
bool Frm_CP01::asegurarLineas(int n) { return !lineasSinLeer_[n] || cargarGrilla(n); }

void Frm_CP01::Cargar_Tabla() { cargarGrilla(1); }
void Frm_CP01::Cargar_Tabla2() { cargarGrilla(2); }
void Frm_CP01::Cargar_Tabla3() { cargarGrilla(3); }
void Frm_CP01::Cargar_Tabla4() { cargarGrilla(4); }

// ---- Person kind and option mirrors ---------------------------------------------

void Frm_CP01::CambiaPersonaJuridica()
{
    // Any text other than JURIDICAS, case ignored, shows the natural-person panel.
    const bool juridica = Lab_Personas->text().compare(QLatin1String("JURIDICAS"), Qt::CaseInsensitive) == 0;
    Pict_Personas[0]->setVisible(!juridica);
    Pict_Personas[1]->setVisible(juridica);
    vsIndexTab1->setTabText(0, juridica ? QStringLiteral("Personas Jurídicas") : QStringLiteral("Personas Físicas"));
    vsIndexTab1->setTabText(1, QStringLiteral("Inf. Complementaria"));
    vsIndexTab1->setTabText(2, QStringLiteral("Domicilio Fiscal"));
    vsIndexTab1->setTabText(3, QStringLiteral("Actividades"));
    // Kept: the focus changes of the page just shown must be settled before the
    // name takes the focus, or a combo box keeps the shared busy flag set.
    QApplication::processEvents();
    // The name box of the panel now visible takes the focus.
    if (QLineEdit* nombre = Contribuyente(juridica ? 0 : 1)) nombre->setFocus();
}

void Frm_CP01::PonerPersonas(const QString& personas)
{
    Lab_Personas->setText(personas);
    Lab_Personas_Change();
}

void Frm_CP01::Lab_Personas_Change()
{
    for (int i : {0, 3}) {
        QComboBox* c = Combo1(i);
        // MatchFixedString ignores case, so "juridicas" selects JURIDICAS; a text matching no item
        // is shown as the edit text with no item selected.
        const int k = c->findText(Lab_Personas->text(), Qt::MatchFixedString);
        c->setCurrentIndex(k);
        if (k < 0) c->setEditText(Lab_Personas->text());
    }
    CambiaPersonaJuridica();
}

void Frm_CP01::Option3d1_Click(int indice)
{
    // The group is the index divided by 10: option 11 belongs to group 1, option 2 to group 0.
    const int g = indice / 10;
    QRadioButton* o = Option3d1(indice);
    if (o->isChecked()) {
        // Walks up from the group's first index and stops at the first index with no button: 3
        // ends group 0, 12 ends group 1.
        for (int i = g * 10; QRadioButton* otra = Option3d1(i); ++i)
            if (i != indice) otra->setChecked(false);
        OptionResul[g]->setText(o->text());
    } else {
        OptionResul[g]->setText(QString());
    }
}

void Frm_CP01::PonerOptionResul(int grupo, const QString& caption)
{
    OptionResul[grupo]->setText(caption);
    OptionResul_Change(grupo);
}

void Frm_CP01::OptionResul_Change(int grupo)
{
    // Comparison ignores case: a stored "cp03" checks the CP03 option. An empty mirror unchecks
    // every option of the group.
    const QString valor = VB::UCase(OptionResul[grupo]->text());
    for (int i = grupo * 10; QRadioButton* o = Option3d1(i); ++i) {
        const bool igual = !valor.isEmpty() && VB::UCase(o->text()) == valor;
        o->setChecked(igual);
        // Selecting it writes the option's own spelling into the mirror.
        if (igual) OptionResul[grupo]->setText(o->text());
    }
}

// ---- Focus: masks of the tax numbers ---------------------------------------------

void Frm_CP01::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    camposGotFocus(control);
    const QString base = NombreBase(control);
    // The masks are set only while the box has the focus and cleared when it leaves.
    if (auto* m = qobject_cast<MaskEdBox*>(control)) {
        if (base == QLatin1String("IngBrut"))
            m->SetMask(MiModulo::kMascaraIngBrutos);
        else if (base == QLatin1String("CUIT"))
            m->SetMask(MiModulo::kMascaraCUIT);
    }
}

void Frm_CP01::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    camposLostFocus(control);
    if (auto* m = qobject_cast<MaskEdBox*>(control)) {
        const QString base = NombreBase(control);
        if (base == QLatin1String("IngBrut") || base == QLatin1String("CUIT")) m->SetMask(QString());
    }
}

bool Frm_CP01::Control_Validate(QWidget* control)
{
    if (auto* m = qobject_cast<MaskEdBox*>(control)) {
        const QString base = NombreBase(control);
        // A wrong number is told and kept as typed (CamposCP01).
        if (base == QLatin1String("IngBrut") && !CamposCP01::IngBrut_Validate(this, IndiceControl(m))) return false;
        if (base == QLatin1String("CUIT") && !CamposCP01::CUIT_Validate(this, IndiceControl(m))) return false;
    }
    if (!camposValidate(control)) return false;
    return Ventana::Control_Validate(control);
}

void Frm_CP01::Form_KeyDown(int& tecla, Qt::KeyboardModifiers shift)
{
    // F1 removes the highlight before the base window handles the key.
    if (tecla == Qt::Key_F1) MiModulo::Util().QuitarResaltado(this, true);
    Ventana::Form_KeyDown(tecla, shift);
}

// ---- Buttons ------------------------------------------------------------------------

void Frm_CP01::Guardar_Click()
{
    // Procesando() is the shared busy flag set around the save below; a click while it is set is
    // ignored.
    if (Procesando()) return;
    // Checked and saved only once the filing and its grids were read.
    if (!tramiteLeido()) return;
    for (int n = 1; n <= 3; ++n)
        if (!asegurarLineas(n)) return;
    // An invalid number is emptied silently; the checks run on what is left.
    if (!MiModulo::ValidaIngBrutos(IngBrut(0))) {
        IngBrut(0)->SetMask(QString());
        IngBrut(0)->SetText(QString());
    }
    for (int i = 0; i <= 3; ++i)
        if (!MiModulo::ValidaCUIT(CUIT(i))) {
            CUIT(i)->SetMask(QString());
            CUIT(i)->SetText(QString());
        }
    TapaPict->setGeometry(2, 4, qMax(0, width() - 12), qMax(0, height() - 34));
    TapaPict->raise();
    TapaPict->show();
    TapaPict->repaint();
    // The pages are remembered and restored after a passing check; on a failed check they stay on
    // the page the check turned to.
    const int p1 = vsIndexTab1->currentIndex(), p2 = vsIndexTab2->currentIndex(), p3 = vsIndexTab3->currentIndex();
    if (Control_Campos_Excluyente()) {
        vsIndexTab1->setCurrentIndex(p1);
        vsIndexTab2->setCurrentIndex(p2);
        vsIndexTab3->setCurrentIndex(p3);
        TapaPict->hide();
        // Set for the whole save so that list picks and help clicks during it are ignored.
        Procesando() = true;
        GuardarCP01(false);
        Procesando() = false;
    } else {
        TapaPict->hide();
    }
}

void Frm_CP01::Cmd_Aceptar_Click()
{
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea salir..."), Dlg::vbYesNo | Dlg::vbQuestion, QString(),
                    this) != Dlg::vbYes)
        return;
    // Closes the window only after a Yes.
    reject();
}

void Frm_CP01::Com_Help_Click()
{
    // Opens help with the context the constructor set.
    if (Procesando()) return;
    Ayuda::Mostrar(HelpContextID());
}

// ---- Save ---------------------------------------------------------------------------

bool Frm_CP01::GuardarCP01(bool preguntarFecha)
{
    // Nothing is stored over a filing, or its lines, that could not be read.
    if (!tramiteLeido()) return false;
    for (int n = 1; n <= 3; ++n)
        if (!asegurarLineas(n)) return false;
    // Only the bound name is checked; the natural-person box mirrors it.
    if (Contribuyente(0)->text().trimmed().isEmpty()) {
        Dlg::MsgBox(
            QStringLiteral(
                "Para poder almacenar los datos es necesario tener completo el Apellido y Nombre o Razón Social "
                "del Contribuyente..."),
            Dlg::vbOKOnly, QString(), this);
        return false;
    }
    if (!Control_Campos()) {
        MostrarMensaje(QStringLiteral("Operación Cancelada por el Sistema..."), 1400);
        return false;
    }
    FechaPresentacion.clear();
    // A date already agreed wins; otherwise today's date is used when no question is wanted.
    // PreguntaFechaPresent sets FechaPresentacion only on an accepted date, so any refusal leaves
    // it empty and the IsDate test below cancels the save.
    if (!fechaAcordada_.isEmpty())
        FechaPresentacion = fechaAcordada_;
    else if (!preguntarFecha)
        FechaPresentacion = CP01::FechaCorta(Entorno::Hoy());
    else
        PreguntaFechaPresent();
    if (!VB::IsDate(FechaPresentacion)) {
        MostrarMensaje(QStringLiteral("Operación cancelada por el sistema..."), 2000);
        return false;
    }
    // Kept so that a failed save puts the former date back in the box.
    const QString fechaAnterior = Fecha(100)->text();
    Fecha(100)->setText(FechaPresentacion);
    setCursor(Qt::WaitCursor);

    // An empty key reads as 0, which marks a filing not yet stored: faltaFila then checks nothing,
    // tramitePermitido runs, and the stores are copied.
    const qlonglong claveAnterior = CP01_ID->text().toLongLong();
    Lab_FormCP01->setText(QStringLiteral("1")); // every registration filing reads 1
    AccesoDatos& datos = MiModulo::Datos();
    // The filing row, its three activity tables and, on its first save, the
    // stores it takes over are written as one: a refusal anywhere keeps nothing.
    QString falla;
    qlonglong clave = 0;
    {
        Transaccion t(datos);
        if (!t.Iniciada()) {
            falla = Dlg::ConMotivo(QStringLiteral("Error al guardar los datos del formulario CP01..."), t.Error());
        } else {
            const QString sql =
                QStringLiteral("Select * from Form_Cp01 Where CP01_ID = ") + QString::number(claveAnterior);
            // A stored filing another program deleted is not stored again under a new key.
            falla =
                faltaFila(QStringLiteral("Form_Cp01"), QStringLiteral("CP01_ID"), claveAnterior,
                          QStringLiteral("Error al guardar los datos del formulario CP01..."), CP01::TramiteBorrado());
            // The menu let this kind in by the taxpayer's latest filing then: a
            // new filing is stored only while that still lets it in.
            if (falla.isEmpty() && claveAnterior == 0) falla = tramitePermitido();
            if (falla.isEmpty()) {
                // GuardarControles returns the filing's key, 0 on failure; the key is shown in
                // CP01_ID only after the transaction is confirmed.
                clave = datos.GuardarControles(this, sql, QStringLiteral("CP01_ID"), QStringLiteral("CMD_ID"),
                                               Cmd_ID->text().toLongLong(), QStringLiteral("CP01"));
                if (clave == 0)
                    falla = Dlg::ConMotivo(QStringLiteral("Error al guardar los datos del formulario CP01..."),
                                           datos.UltimoError());
            }
            // Stops at the first table that fails, and its message becomes the one shown.
            for (int n = 1; n <= 3 && falla.isEmpty(); ++n) falla = EscribirTabla(n, clave);
            if (falla.isEmpty() && claveAnterior == 0) {
                // On a first save the store openings of the filing the menu gave are copied under
                // the new key.
                const CP01::ResultadoCopia r = CP01::CopiarComercios(datos, entrada_.menuCP01Id.toLongLong(), clave);
                if (!r.ok)
                    falla = Dlg::ConMotivo(QStringLiteral("Error al copiar las aperturas de comercio del trámite anterior..."), r.error);
            }
            if (falla.isEmpty() && !t.Confirmar())
                falla = Dlg::ConMotivo(QStringLiteral("Error al guardar los datos del formulario CP01..."), t.Error());
        }
    }
    if (!falla.isEmpty()) {
        // The former key stays (the next save does not insert a second filing),
        // and every field and grid row stays as typed.
        Fecha(100)->setText(fechaAnterior);
        unsetCursor();
        Dlg::MsgBox(falla + CrLf + CrLf + QStringLiteral("No se guardó ningún dato del formulario..."), Dlg::vbCritical,
                    QString(), this);
        return false;
    }
    // The new key is shown only after the commit, so a failed save leaves the former key and the
    // next save updates instead of inserting twice.
    CP01_ID->setText(QString::number(clave));
    for (int n = 1; n <= 3; ++n) mostrarEscritas(n, clave);
    unsetCursor();
    return true;
}

void Frm_CP01::mostrarEscritas(int n, qlonglong clave)
{
    // The grid shows the lines as stored, in their stored order. Read back, or,
    // when the file cannot be read now, as the save itself wrote them: a print
    // that follows takes the lines that were filed, never an emptied grid.
    XArrayDB& a = ArrayNumero(n);
    const CP01::TablaLineas t = CP01::TablaDeGrilla(n);
    // The lines as written are taken before the reread, since CargarLineas overwrites the array.
    const XArrayDB escritas = CP01::LineasEscritas(t, a);
    if (!CP01::CargarLineas(MiModulo::Datos(), t, clave, a)) a = escritas;
    lineasSinLeer_[n] = false;
    GrillaNumero(n)->ReBind();
}

QString Frm_CP01::tramitePermitido()
{
    AccesoDatos& datos = MiModulo::Datos();
    // No value means the taxpayer's latest filing could not be read, and the save is refused with
    // the data layer's error.
    const std::optional<int> ultimo = CP01::TipoUltimoTramite(datos, Cmd_ID->text().toLongLong());
    if (!ultimo)
        return Dlg::ConMotivo(QStringLiteral("Error al guardar los datos del formulario CP01..."), datos.UltimoError());
    // DecidirTramite takes the kind counted from 0.
    if (CP01::DecidirTramite(NumeroTramite() - 1, *ultimo) == CP01::Paso::SoloReinscripcion)
        return QStringLiteral("Sólo se acepta el trámite Reinscripción luego de un Cese...");
    if (NumeroTramite() != 1) return QString();
    // One Inscripción per taxpayer.
    Recordset rs;
    // Any row of this taxpayer with the caption given by CaptionTramite(0) refuses the new filing;
    // a failed query refuses it as well.
    if (datos.AbrirConsulta(QStringLiteral("Select CP01_ID from Form_Cp01 Where Cmd_ID = ? AND CP01_Tramite = ?"), rs,
                            {Cmd_ID->text().toLongLong(), CP01::CaptionTramite(0)}) != 1)
        return Dlg::ConMotivo(QStringLiteral("Error al guardar los datos del formulario CP01..."), datos.UltimoError());
    return rs.Eof() ? QString() : QStringLiteral("Ya está inscripto el contribuyente...");
}

QString Frm_CP01::faltaFila(const QString& tabla, const QString& columna, qlonglong clave, const QString& error,
                            const QString& borrada)
{
    // No key means nothing stored to look for, so nothing is missing.
    if (clave <= 0) return QString();
    const std::optional<bool> hay = FilaGuardada(MiModulo::Datos(), tabla, columna, clave);
    if (!hay) return Dlg::ConMotivo(error, MiModulo::Datos().UltimoError());
    return *hay ? QString() : borrada;
}

void Frm_CP01::PreguntaFechaPresent()
{
    // The question proposes the date already in the box, or today when the box is empty.
    const QString propuesta = Fecha(100)->text().isEmpty() ? CP01::FechaCorta(Entorno::Hoy()) : Fecha(100)->text();
    const QString respuesta = Dlg::InputBox(QStringLiteral("Ingrese la fecha de presentación del") + CrLf +
                                                QStringLiteral("formulario CP01 en la Tesca"),
                                            QString(), propuesta, this);
    bool formatoMalo = false;
    const QDate fecha = CP01::LeerFechaPresentacion(respuesta, &formatoMalo);
    // A badly formed answer is told; the invalid date then returns before anything is set.
    if (formatoMalo) Dlg::MsgBox(Utilidades::AvisoFormatoFecha(), Dlg::vbOKOnly, QString(), this);
    if (!fecha.isValid()) return;
    const QString rechazo = CP01::RechazoDiaHabil(fecha);
    if (!rechazo.isEmpty()) {
        Dlg::MsgBox(rechazo, Dlg::vbOKOnly, QString(), this);
        return;
    }
    // A filing dated in the past could change which filing is current: it is
    // refused before anything is stored.
    if (fecha < Entorno::Hoy()) {
        Dlg::MsgBox(QStringLiteral("La fecha de presentación no puede ser anterior a la de su sistema..."),
                    Dlg::vbOKOnly, QString(), this);
        return;
    }
    // The default button is No (the second), so a hurried Enter does not accept the date.
    if (Dlg::MsgBox(QStringLiteral("Ud. presentará el formulario el ") +
                        VB::Format(QVariant(fecha), QStringLiteral("Long Date")) + QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2, QString(), this) == Dlg::vbYes)
        FechaPresentacion = CP01::FechaCorta(fecha);
}

QString Frm_CP01::EscribirTabla(int n, qlonglong clave)
{
    const CP01::ResultadoLineas r =
        CP01::GuardarLineas(MiModulo::Datos(), CP01::TablaDeGrilla(n), clave, ArrayNumero(n));
    // Example: with lines "A" and "B" refused the message reads "Error al actualizar las
    // actividades...", then "No se guardaron las actividades: A, B", then the data layer's error,
    // each on its own line.
    if (r.Ok()) return QString();
    QString e = QStringLiteral("Error al actualizar las actividades...");
    if (!r.fallidas.isEmpty())
        e += CrLf + QStringLiteral("No se guardaron las actividades: ") + r.fallidas.join(QStringLiteral(", "));
    return e + CrLf + r.error;
}

void Frm_CP01::guardarGrilla(int n)
{
    // Grid 4 is keyed by the store shown and grids 1 to 3 by the filing; a store not yet stored
    // has no lines to write, so nothing happens.
    const qlonglong clave = (n == 4 ? Com_ID : CP01_ID)->text().toLongLong();
    if (n == 4 && clave == 0) return;
    // An unread grid is reread first; if that fails nothing is written.
    if (!asegurarLineas(n)) return;
    QString falla;
    {
        Transaccion t(MiModulo::Datos());
        // A transaction that did not start gives its error, and nothing more is tried.
        falla = t.Iniciada() ? QString() : t.Error();
        // Lines are not written under a filing or store another program deleted.
        if (falla.isEmpty())
            falla = n == 4 ? faltaFila(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Com_ID"), clave,
                                       QStringLiteral("Error al actualizar las actividades..."), CP01::ComercioBorrado())
                           : faltaFila(QStringLiteral("Form_Cp01"), QStringLiteral("CP01_ID"), clave,
                                       QStringLiteral("Error al actualizar las actividades..."), CP01::TramiteBorrado());
        if (falla.isEmpty()) falla = EscribirTabla(n, clave);
        if (falla.isEmpty() && !t.Confirmar()) falla = t.Error();
    }
    if (!falla.isEmpty()) {
        // Nothing was written: the grid keeps what the user typed.
        Dlg::MsgBox(falla, Dlg::vbOKOnly, QString(), this);
        return;
    }
    // Shows the lines as stored, as after a full save.
    mostrarEscritas(n, clave);
}

void Frm_CP01::Guardar_Tabla() { guardarGrilla(1); }
void Frm_CP01::Guardar_Tabla2() { guardarGrilla(2); }
void Frm_CP01::Guardar_Tabla3() { guardarGrilla(3); }
void Frm_CP01::Guardar_Tabla4() { guardarGrilla(4); }
