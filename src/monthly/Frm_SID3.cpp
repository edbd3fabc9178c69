#include "monthly/Frm_SID3.h"

#include "monthly/ActividadesSid3.h"
#include "monthly/CalculoSid3.h"
#include "monthly/DatosSid3.h"
#include "monthly/PeriodoSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/AnchoTextos.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
#include "platform/FilaGuardada.h"
#include "platform/LecturaValores.h"
#include "platform/PrimerCampo.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/VistaImpresion.h"
#include "shell/AbrirModulos.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <utility>

using namespace CalculoSid3;

namespace {
const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString Frm_SID3::MensajeTasasIncompatibles()
{
    return QStringLiteral("Tabla de tasas incompatible con las liquidaciones del contribuyente seleccionado...") +
        CrLf + QStringLiteral("Verifique que tenga todas las tasas ingresadas...");
}

namespace {
qlonglong clave(const QLabel* l) { return l ? AbrirModulos::ValorNumerico(l->text()) : 0; }
} // namespace

// ---- Construction ------------------------------------------------------------

Frm_SID3::Frm_SID3(const EntradaSid3& entrada, QWidget* padre) : Ventana(padre), entrada_(entrada)
{
    setObjectName(QStringLiteral("Frm_SID3"));
    SetHelpContextID(540);
    // Typed letters become capitals and Enter moves to the next field.
    SetVentanaDeDatos(true);
    construir();
    conectar();
    Form_Load();
}

Frm_SID3::~Frm_SID3()
{
    // The next opening starts from a fresh window.
    NuevoPeriodoOfrecido = false;
}

void Frm_SID3::construir()
{
    auto caja = [](QWidget* padre, const QString& nombre, const QString& columna, int largo, bool importe) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(nombre);
        if (!columna.isEmpty()) e->setProperty("DataField", columna);
        if (largo > 0) FijarAnchoTecleo(e, largo);
        if (importe) {
            FijarTag(e, QStringLiteral("Numero"));
            FijarFormatoDato(e, QStringLiteral("Standard"));
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A stored figure, a total included, shown whole up to what the
            // program holds exactly.
            AnchoParaCifra(e, Dinero::kEnterosExactos);
        } else {
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 14);
        }
        return e;
    };
    auto etiqueta = [this](QWidget* padre, const QString& nombre, const QString& columna, bool oculta) {
        auto* l = new QLabel(padre ? padre : this);
        l->setObjectName(nombre);
        if (!columna.isEmpty()) l->setProperty("DataField", columna);
        if (oculta) l->hide();
        return l;
    };

    resize(1010, 720);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);

    Cmd_ID = etiqueta(this, QStringLiteral("Cmd_ID"), QString(), true);
    CP01_ID = etiqueta(this, QStringLiteral("CP01_ID"), QStringLiteral("CP01_ID"), true);
    Sid_ID = etiqueta(this, QStringLiteral("Sid_ID"), QStringLiteral("Sid_ID"), true);

    // ---- Header: the registration's data, read-only.
    auto* cabecera = new QWidget(this);
    cabecera->setObjectName(QStringLiteral("Picture1"));
    auto* gc = new QGridLayout(cabecera);
    gc->setContentsMargins(0, 0, 0, 0);
    struct Campo {
        int i;
        const char* caption;
        const char* columna;
        int largo;
    };
    auto header = [&](QWidget* padre, const Campo& c) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(NombreControl(QStringLiteral("Text1"), c.i));
        e->setProperty("DataField", QString::fromLatin1(c.columna));
        e->setReadOnly(true);
        FijarAnchoTecleo(e, c.largo);
        // The gross-income and CUIT numbers keep their room beside the name.
        if (c.largo == 13)
            AnchoParaElMasLargo(e, {c.i == 1 ? QStringLiteral("000-000000/00") : QStringLiteral("00-00000000/0")});
        else if (c.largo < 13)
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000-000000/00")) + 14);
        text1_[c.i] = e;
        return e;
    };
    {
        auto* fila = new QHBoxLayout;
        const Campo nombre{0, "Apellido y Nombre del Contribuyente", "CP01_Contribuyente", 80};
        fila->addWidget(new QLabel(QString::fromUtf8(nombre.caption)));
        // A name of 50 letters is read whole.
        QLineEdit* cajaNombre = header(cabecera, nombre);
        AnchoParaElMasLargo(cajaNombre, {QString(50, QLatin1Char('N'))});
        fila->addWidget(cajaNombre, 3);
        // The numbers and the payment system on a line of their own: beside
        // such a name they have not the room.
        gc->addLayout(fila, 0, 0, 1, 2);
        fila = new QHBoxLayout;
        const Campo ib{1, "Ingresos Brutos", "CP01_IngBrut", 13};
        fila->addWidget(new QLabel(QString::fromUtf8(ib.caption)));
        fila->addWidget(header(cabecera, ib), 1);
        const Campo cuit{2, "CUIT", "CP01_CUIT", 13};
        fila->addWidget(new QLabel(QString::fromUtf8(cuit.caption)));
        fila->addWidget(header(cabecera, cuit), 1);
        fila->addWidget(new QLabel(QStringLiteral("Sist. Pago")));
        Forma_de_Pago =
            etiqueta(cabecera, QStringLiteral("Forma_de_Pago"), QStringLiteral("CP01_InfComp_SistemaPago"), false);
        Forma_de_Pago->setFrameShape(QFrame::Panel);
        Forma_de_Pago->setFrameShadow(QFrame::Sunken);
        Forma_de_Pago->setMinimumWidth(50);
        fila->addWidget(Forma_de_Pago);
        Cmd_CallAccesorios = new QPushButton(QStringLiteral("..."), cabecera);
        Cmd_CallAccesorios->setObjectName(QStringLiteral("Cmd_CallAccesorios"));
        Cmd_CallAccesorios->setToolTip(QStringLiteral("Utiles: Almanaque - Calculadora"));
        fila->addWidget(Cmd_CallAccesorios);
        fila->addStretch(1);
        gc->addLayout(fila, 1, 0, 1, 2);
    }
    auto marcoDatos = [&](const QString& titulo, std::initializer_list<Campo> campos) {
        auto* m = new QGroupBox(titulo, cabecera);
        auto* g = new QGridLayout(m);
        int col = 0;
        for (const Campo& c : campos) {
            g->addWidget(new QLabel(QString::fromUtf8(c.caption)), 0, col++, Qt::AlignRight);
            QLineEdit* e = header(m, c);
            // A street or a place takes the room a postal code does not need;
            // a telephone number of the registration's 14 digits is read whole.
            if (c.largo < 13) e->setMaximumWidth(e->minimumWidth());
            if (c.largo == 20) AnchoParaElMasLargo(e, {QString(14, QLatin1Char('0'))});
            g->setColumnStretch(col, c.largo >= 50 ? 3 : (c.largo >= 20 ? 1 : 0));
            g->addWidget(e, 0, col++);
        }
        return m;
    };
    gc->addWidget(marcoDatos(QStringLiteral("Datos Fiscales"),
                             {{11, "Domicilio", "CP01_DomFisc_Domicilio", 50},
                              {10, "Localidad", "CP01_DomFisc_Localidad", 50},
                              {9, "Provincia", "CP01_DomFisc_Provincia", 50},
                              {8, "C. Postal", "CP01_DomFisc_CodPostal", 8},
                              {12, "Teléfono", "CP01_DomFisc_Telefono", 20}}),
                  2, 0, 1, 2);
    gc->addWidget(marcoDatos(QStringLiteral("Datos Comerciales"),
                             {{6, "Domicilio", "CP01_Activ_Domicilio", 50},
                              {5, "Localidad", "CP01_Activ_Localidad", 50},
                              {3, "C. Postal", "CP01_Activ_CodPostal", 8},
                              {7, "Teléfono", "CP01_Activ_Telefono", 20}}),
                  3, 0, 1, 2);
    raiz->addWidget(cabecera);

    // ---- Button bar.
    auto* barra = new QHBoxLayout;
    auto boton = [&](const char* nombre, const QString& caption, const QString& ayuda) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(ayuda);
        FijarTextoEstado(b, ayuda);
        barra->addWidget(b);
        return b;
    };
    Salir = boton("Salir", QStringLiteral("&Salir"), QStringLiteral("Salir del Formulario CP03/SID03"));
    // Whatever a box or the grid's cell holds: "Salir" leaves storing
    // nothing, "Nuevo Per." starts over.
    FijarSalida(Salir);
    Cmb_NuevoPer = boton("Cmb_NuevoPer", QStringLiteral("&Nuevo Per."), QStringLiteral("Ingresar un nuevo período"));
    FijarCausaValidacion(Cmb_NuevoPer, false);
    Cmb_Borrar = boton("Cmb_Borrar", QStringLiteral("&Borrar Per."),
                       QStringLiteral("Borrar el trámite del período seleccionado"));
    Cmd_Guardar =
        boton("Cmd_Guardar", QStringLiteral("&Guardar"), QStringLiteral("Guardar el trámite del período seleccionado"));
    Com_Help = boton("Com_Help", QStringLiteral("&Ayuda"), QStringLiteral("Ingresar a la Ayuda"));
    barra->addStretch(1);
    Pic_IngNuevoPer = new QLabel(QStringLiteral("Nuevo período"), this);
    Pic_IngNuevoPer->setObjectName(QStringLiteral("Pic_IngNuevoPer"));
    Pic_IngNuevoPer->setFrameShape(QFrame::Panel);
    Pic_IngNuevoPer->setFrameShadow(QFrame::Raised);
    Pic_IngNuevoPer->setCursor(Qt::PointingHandCursor);
    barra->addWidget(Pic_IngNuevoPer);
    raiz->addLayout(barra);

    // ---- The three pages.
    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    raiz->addWidget(vsIndexTab1, 1);

    // Page 0: the activities, the income and the periods.
    auto* pag0 = new QWidget;
    auto* l0 = new QGridLayout(pag0);
    TDBGrid1 = new Grilla(pag0);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    ArrayActividades.ReDim(0, kFilas - 1, 0, kColumnas - 1);
    DatosSid3::VaciarLineas(ArrayActividades);
    TDBGrid1->SetArray(&ArrayActividades);
    TDBGrid1->SetColumnFooters(true);
    {
        static const char* const kCaptions[kColumnas] = {"Actividad", "Denominación", "Exento",    "Num. Emp.",
                                                         "Mínimo",    "Alicuota",     "Base Imp.", "Zirodozo"};
        static const int kAnchos[kColumnas] = {64, 330, 54, 70, 84, 66, 104, 94};
        for (int c = 0; c < kColumnas; ++c) {
            ColumnaGrilla& k = TDBGrid1->Columna(c);
            k.Caption = QString::fromUtf8(kCaptions[c]);
            k.Width = kAnchos[c];
            // The user types the base and changes the exemption; the rest comes
            // from the registration and the computation.
            k.Locked = !(c == ColExento || c == ColBaseImp);
            k.Importe = c == ColBaseImp;
            if (c == ColExento)
                k.NumberFormat = QStringLiteral("FormatText Event");
            else if (c == ColNumEmp)
                k.NumberFormat = QStringLiteral("General Number");
            else if (c >= ColMinimo)
                k.NumberFormat = QStringLiteral("Standard");
            if (c >= ColExento) k.Alignment = Qt::AlignRight | Qt::AlignVCenter;
            // Amounts at their capacity are read whole; the activity's name
            // takes what room the window leaves.
            if (c >= ColMinimo)
                k.Muestras = {VB::Format(c == ColAlicuota ? 999.99 : 999999999.99, QStringLiteral("Standard"))};
        }
        TDBGrid1->Columna(ColCodigo).Muestras = {QStringLiteral("000000")};
        TDBGrid1->Columna(ColNumEmp).Muestras = {QStringLiteral("99999")};
        TDBGrid1->Columna(ColDenominacion).Elastica = true;
        TDBGrid1->Columna(ColDenominacion).Width = 200;
        TDBGrid1->AplicarColumnas();
    }
    l0->addWidget(TDBGrid1, 0, 0, 1, 2);

    auto* distrib = new QGroupBox(QStringLiteral("Distribución de Ingresos"), pag0);
    {
        auto* g = new QGridLayout(distrib);
        Gravado = caja(distrib, QStringLiteral("Gravado"), QStringLiteral("Sid_Gravado"), 14, true);
        NoGravado = caja(distrib, QStringLiteral("NoGravado"), QStringLiteral("Sid_No_Gravado"), 12, true);
        Exento = caja(distrib, QStringLiteral("Exento"), QStringLiteral("Sid_Excento"), 12, true);
        TasaCero = caja(distrib, QStringLiteral("TasaCero"), QStringLiteral("Sid_TasaCero"), 12, true);
        TotalZirodozos = caja(distrib, QStringLiteral("TotalZirodozos"), QString(), 14, true);
        TotalExentos = caja(distrib, QStringLiteral("TotalExentos"), QString(), 14, true);
        TotalIngresoPeriodo = caja(distrib, QStringLiteral("TotalIngresoPeriodo"), QString(), 14, true);
        TotalExentos->hide();
        TotalIngresoPeriodo->hide();
        TasaCero->setReadOnly(true);
        TotalZirodozos->setReadOnly(true);
        int f = 0;
        for (auto [caption, e] : std::initializer_list<std::pair<const char*, QLineEdit*>>{{"Grav/No Exento", Gravado},
                                                                                           {"No Gravados", NoGravado},
                                                                                           {"Exentos", Exento},
                                                                                           {"Grav. Tasa 0", TasaCero},
                                                                                           {"Total", TotalZirodozos}}) {
            g->addWidget(new QLabel(QString::fromUtf8(caption)), f, 0, Qt::AlignRight);
            g->addWidget(e, f++, 1);
        }
        NumEmpleados = etiqueta(distrib, QStringLiteral("NumEmpleados"), QStringLiteral("Sid_NumEmpleado"), false);
        NumEmpleados->setToolTip(QStringLiteral("Según informado en CP02"));
        NumEmpleados->setFrameShape(QFrame::Panel);
        NumEmpleados->setFrameShadow(QFrame::Sunken);
        NumEmpleados->setMinimumWidth(40);
        auto* lEmp = new QLabel(QStringLiteral("N° de empleados: total de act. no exentas y grav. a tasa > de 0"));
        lEmp->setWordWrap(true);
        g->addWidget(lEmp, 0, 2);
        g->addWidget(NumEmpleados, 0, 3);
        g->setColumnStretch(2, 1);
    }
    l0->addWidget(distrib, 1, 0);
    auto* periodo = new QGroupBox(QStringLiteral("Período Trámite"), pag0);
    {
        auto* v = new QVBoxLayout(periodo);
        Lst_Periodos = new ListaDatos(periodo);
        Lst_Periodos->setObjectName(QStringLiteral("Lst_Periodos"));
        v->addWidget(Lst_Periodos);
    }
    l0->addWidget(periodo, 1, 1);
    l0->setRowStretch(0, 3);
    l0->setRowStretch(1, 1);
    l0->setColumnStretch(0, 2);
    l0->setColumnStretch(1, 1);
    vsIndexTab1->addTab(pag0, QStringLiteral("Determinación del &Imp."));

    // Page 1: tax of the period, deductions and balances.
    auto* pag1 = new QWidget;
    auto* l1 = new QGridLayout(pag1);
    for (int i = 0; i < 3; ++i)
        alias_[i] = caja(pag1, NombreControl(QStringLiteral("Alias"), i),
                         i == 1 ? QStringLiteral("Sid_Saldo_Contrib") : QString(), 12, true);
    for (QLineEdit* a : alias_) a->setReadOnly(true);
    Max_ImpMin = caja(pag1, QStringLiteral("Max_ImpMin"), QStringLiteral("Sid_SubTotal_Tesca"), 12, true);
    Max_ImpMin->setReadOnly(true);
    Lab_FavContrib = etiqueta(pag1, QStringLiteral("Lab_FavContrib"), QString(), false);
    Lab_FavContrib->setFrameShape(QFrame::Panel);
    Lab_FavContrib->setFrameShadow(QFrame::Sunken);
    Lab_FavContrib->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    static const char* const kRegistros[4] = {"Sid_Retenciones", "Sid_Percepciones", "Sid_Otros", "Sid_Compensaciones"};
    static const char* const kCantidades[4] = {"Sid_Retencion_NumReg", "Sid_Percepcion_NumReg", "Sid_Otros_NumReg",
                                               "Sid_Compensaciones_NumReg"};
    static const char* const kConceptos[4] = {
        "Retenciones: cantidad =", "Percepciones: cantidad =", "Otros Pagos: cantidad =", "Compensaciones: cantidad ="};
    {
        auto* tesca = new QGroupBox(QStringLiteral("A Favor de la Tesca del Valdora"), pag1);
        auto* g = new QGridLayout(tesca);
        g->addWidget(new QLabel(QStringLiteral("Impuesto del período")), 0, 0);
        g->addWidget(Max_ImpMin, 0, 1);
        // Rows 1 to 4 stand beside the four deductions.
        for (int r = 1; r <= 4; ++r) g->setRowMinimumHeight(r, Max_ImpMin->sizeHint().height());
        g->addWidget(new QLabel(QStringLiteral("Subtotales")), 5, 0);
        g->addWidget(alias_[0], 5, 1);
        g->addWidget(new QLabel(QStringLiteral("Saldo Resultante")), 6, 0);
        g->addWidget(alias_[2], 6, 1);
        g->setRowStretch(7, 1);
        l1->addWidget(tesca, 0, 0);

        auto* contrib = new QGroupBox(QStringLiteral("A Favor del Contribuyente"), pag1);
        auto* gc2 = new QGridLayout(contrib);
        for (int i = 0; i < 4; ++i) {
            contrib_[i] = caja(contrib, NombreControl(QStringLiteral("Contrib"), i), QString::fromLatin1(kRegistros[i]),
                               12, true);
            contrib_[i]->setReadOnly(true);
            // The box is filled from its register only: say what opens it. Enter
            // is no such key: in a text box it moves to the next field.
            static const char* const kRegistro[4] = {"Retenciones", "Percepciones", "Otros Pagos", "Compensaciones"};
            contrib_[i]->setToolTip(QStringLiteral("Clic o Espacio: abre el registro de ") +
                                    QString::fromLatin1(kRegistro[i]));
            gc2->addWidget(new QLabel(QStringLiteral("Importe")), i + 1, 0);
            gc2->addWidget(contrib_[i], i + 1, 1);
        }
        gc2->setRowMinimumHeight(0, Max_ImpMin->sizeHint().height());
        gc2->addWidget(new QLabel(QStringLiteral("Total Computable")), 5, 0);
        gc2->addWidget(alias_[1], 5, 1);
        gc2->addWidget(new QLabel(QStringLiteral("Saldo Resultante")), 6, 0);
        gc2->addWidget(Lab_FavContrib, 6, 1);
        gc2->setRowStretch(7, 1);
        Lab_FavContrib->setMinimumHeight(Max_ImpMin->sizeHint().height());
        l1->addWidget(contrib, 0, 1);

        auto* concepto = new QGroupBox(QStringLiteral("Concepto"), pag1);
        auto* g3 = new QGridLayout(concepto);
        for (int i = 0; i < 4; ++i) {
            label_[i] = new QLabel(QString::fromUtf8(kConceptos[i]), concepto);
            label_[i]->setObjectName(NombreControl(QStringLiteral("Label"), i));
            contribReg_[i] = etiqueta(concepto, NombreControl(QStringLiteral("Contrib_Reg"), i),
                                      QString::fromLatin1(kCantidades[i]), true);
            label_[i]->setMinimumHeight(Max_ImpMin->sizeHint().height());
            g3->addWidget(label_[i], i + 1, 0);
        }
        g3->setRowMinimumHeight(0, Max_ImpMin->sizeHint().height());
        g3->setRowStretch(7, 1);
        l1->addWidget(concepto, 0, 2);
    }
    vsIndexTab1->addTab(pag1, QStringLiteral("&Liquidación del Imp."));

    // Page 2: the amount to deposit.
    auto* pag2 = new QWidget;
    auto* l2 = new QGridLayout(pag2);
    Txt_IB = caja(pag2, QStringLiteral("Txt_IB"), QStringLiteral("Sid_IB"), 13, false);
    Txt_Cuit = caja(pag2, QStringLiteral("Txt_Cuit"), QStringLiteral("Sid_CUIT"), 13, false);
    Txt_Tramite_Num = caja(pag2, QStringLiteral("Txt_Tramite_Num"), QStringLiteral("Sid_Tramite"), 5, false);
    Txt_Tramite_Desc = caja(pag2, QStringLiteral("Txt_Tramite_Desc"), QStringLiteral("Sid_Tramite_Descrip"), 50, false);
    Txt_Tasa = caja(pag2, QStringLiteral("Txt_Tasa"), QStringLiteral("Sid_Tasa_Mes"), 6, false);
    Txt_Mes = caja(pag2, QStringLiteral("Txt_Mes"), QStringLiteral("Sid_Mes"), 2, false);
    Txt_Anio = caja(pag2, QStringLiteral("Txt_Año"), QStringLiteral("Sid_Año"), 4, false);
    for (QLineEdit* e : {Txt_IB, Txt_Cuit, Txt_Tramite_Num, Txt_Tramite_Desc, Txt_Tasa, Txt_Mes, Txt_Anio})
        e->setReadOnly(true);
    for (QLineEdit* e : {Txt_Tramite_Num, Txt_Tasa, Txt_Mes, Txt_Anio}) {
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 14);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 14);
    }
    FechaVto = caja(pag2, QStringLiteral("FechaVto"), QStringLiteral("Sid_Fh_Vto"), 10, false);
    Saldo_Tesca = caja(pag2, QStringLiteral("Saldo_Tesca"), QStringLiteral("Sid_Saldo_Tesca"), 12, true);
    Saldo_Tesca->setReadOnly(true);
    Interes = caja(pag2, QStringLiteral("Interes"), QStringLiteral("Sid_Interes"), 12, true);
    TotalContrib = caja(pag2, QStringLiteral("TotalContrib"), QStringLiteral("Sid_Total_Depositar"), 14, true);
    TotalContrib->setReadOnly(true);
    FechaPago = caja(pag2, QStringLiteral("FechaPago"), QStringLiteral("Sid_Fecha_Pago"), 10, false);
    ImporteDepositado = caja(pag2, QStringLiteral("ImporteDepositado"), QStringLiteral("Sid_Importe_Pagado"), 14, true);
    FijarTag(FechaVto, QStringLiteral("Fecha"));
    FijarTag(FechaPago, QStringLiteral("Fecha"));
    {
        auto* datosForm = new QGroupBox(pag2);
        auto* g = new QGridLayout(datosForm);
        int f = 0;
        auto par = [&](const char* caption, QWidget* a, QWidget* b = nullptr) {
            g->addWidget(new QLabel(QString::fromUtf8(caption)), f, 0, Qt::AlignRight);
            g->addWidget(a, f, 1);
            if (b) g->addWidget(b, f, 2);
            ++f;
        };
        par("IB", Txt_IB);
        par("CUIT", Txt_Cuit);
        par("Tramite", Txt_Tramite_Num, Txt_Tramite_Desc);
        par("Tasa", Txt_Tasa);
        par("Mes", Txt_Mes);
        par("Año", Txt_Anio);
        g->setRowStretch(f, 1);
        l2->addWidget(datosForm, 0, 0, 2, 1);

        auto* importes = new QGroupBox(pag2);
        auto* gi = new QGridLayout(importes);
        f = 0;
        for (auto [caption, e] : std::initializer_list<std::pair<const char*, QLineEdit*>>{
                 {"Fecha Vencimiento", FechaVto},
                 {"Saldo Resultante a Favor de la Tesca", Saldo_Tesca},
                 {"Interés", Interes},
                 {"Total a Depositar", TotalContrib},
                 {"Fecha Pago", FechaPago},
                 {"Importe depositado", ImporteDepositado}}) {
            gi->addWidget(new QLabel(QString::fromUtf8(caption)), f, 0, Qt::AlignRight);
            gi->addWidget(e, f++, 1);
        }
        l2->addWidget(importes, 0, 1);
        Cmd_Imprimir = new QPushButton(QStringLiteral("Imprimir Formulario CP03"), pag2);
        Cmd_Imprimir->setObjectName(QStringLiteral("Cmd_Imprimir"));
        Cmd_Imprimir->setToolTip(QStringLiteral("Imprimir Formulario CP03"));
        FijarTextoEstado(Cmd_Imprimir, QStringLiteral("Imprimir Formulario CP03"));
        l2->addWidget(Cmd_Imprimir, 1, 1, Qt::AlignRight | Qt::AlignBottom);
    }
    vsIndexTab1->addTab(pag2, QStringLiteral("Determinación del Importe"));

    // The status strip, centred over the pages.
    auto* mensaje = new QLabel(this);
    mensaje->setObjectName(QStringLiteral("Mensaje"));
    mensaje->setAlignment(Qt::AlignCenter);
    mensaje->setFrameShape(QFrame::Panel);
    mensaje->setFrameShadow(QFrame::Raised);
    mensaje->resize(320, 34);
    mensaje->hide();
    CentrarFranjaEn(vsIndexTab1);
}

void Frm_SID3::conectar()
{
    connect(Cmd_Guardar, &QPushButton::clicked, this, &Frm_SID3::Cmd_Guardar_Click);
    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Frm_SID3::Cmd_Imprimir_Click);
    construirVista();
    connect(Cmb_Borrar, &QPushButton::clicked, this, &Frm_SID3::Cmb_Borrar_Click);
    connect(Cmb_NuevoPer, &QPushButton::clicked, this, &Frm_SID3::Cmb_NuevoPer_Click);
    connect(Salir, &QPushButton::clicked, this, &Frm_SID3::Salir_Click);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_SID3::Com_Help_Click);
    connect(Cmd_CallAccesorios, &QPushButton::clicked, this, &Frm_SID3::Cmd_CallAccesorios_Click);
    connect(vsIndexTab1, &QTabWidget::currentChanged, this, &Frm_SID3::vsIndexTab1_Cambio);
    connect(Lst_Periodos, &ListaDatos::Elegido, this, [this] { Lst_Periodos_Click(); });

    // A base past what the program adds up exactly stays in its cell, as typed,
    // with the reason, said once for one key or click (Enter checks it, then
    // its move down does).
    auto avisada = std::make_shared<bool>(false);
    connect(TDBGrid1, &Grilla::CellValidate, this, [this, avisada](bool& cancelar) {
        if (TDBGrid1->Col() != ColBaseImp) return;
        const QString rechazo = RechazoBase(TDBGrid1->Text());
        if (rechazo.isEmpty()) return;
        cancelar = true;
        if (std::exchange(*avisada, true)) return;
        Dlg::MsgBox(rechazo, Dlg::vbOKOnly + Dlg::vbExclamation, QString(), this);
        QTimer::singleShot(0, this, [avisada] { *avisada = false; });
    });
    connect(TDBGrid1, &Grilla::CellEdited, this, [this](int col) {
        const int fila = TDBGrid1->Bookmark();
        if (col == ColBaseImp && !Texto(ArrayActividades.Value(fila, ColCodigo)).isEmpty()) CalculaZirodozo();
    });
    connect(TDBGrid1, &Grilla::CellMoved, this, [this] {
        const int col = TDBGrid1->Col(), fila = TDBGrid1->Bookmark();
        if ((col == ColExento || col == ColMinimo || col == ColAlicuota || col == ColBaseImp) &&
            !Texto(ArrayActividades.Value(fila, ColCodigo)).isEmpty())
            CalculaZirodozo();
    });
    connect(TDBGrid1, &Grilla::FormatText, this, &Frm_SID3::grillaFormatText);
    connect(TDBGrid1, &Grilla::Click, this, &Frm_SID3::grillaClick);
    connect(TDBGrid1, &Grilla::KeyDown, this, [](int& tecla, Qt::KeyboardModifiers) {
        // Enter moves to the line below.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) tecla = Qt::Key_Down;
    });
    connect(TDBGrid1, &Grilla::KeyPress, this, &Frm_SID3::grillaKeyPress);

    for (auto [e, campo] :
         {std::pair{Exento, "Exentos"}, std::pair{Gravado, "Grav/No Exento"}, std::pair{NoGravado, "No Gravados"}})
        AlValidar(e, [this, e, campo] {
            const QString rechazo = RechazoImporte(QString::fromUtf8(campo), e->text(), kEnterosIngresos);
            if (!rechazo.isEmpty()) {
                Dlg::MsgBox(rechazo, Dlg::vbOKOnly + Dlg::vbExclamation, QString(), this);
                return false;
            }
            SumTotal();
            return true;
        });
    conectarFechas();
    connect(Max_ImpMin, &QLineEdit::textChanged, this, [this](const QString& t) { Alias(0)->setText(t); });
    connect(Alias(0), &QLineEdit::textChanged, this, [this] { Alias_Change(0); });
    connect(Alias(1), &QLineEdit::textChanged, this, [this] { Alias_Change(1); });
    connect(Alias(2), &QLineEdit::textChanged, this, [this](const QString& t) { Saldo_Tesca->setText(t); });
}

// ---- Life cycle -----------------------------------------------------------------

void Frm_SID3::Form_Load()
{
    Cmd_ID->setText(entrada_.cmdId > 0 ? QString::number(entrada_.cmdId) : QString());
    vsIndexTab1->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("Formulario CP03 ") + entrada_.contribuyente);
    const DatosSid3::RangoIndices rango = DatosSid3::LeerRangoIndices(MiModulo::Datos());
    if (rango.estado == DatosSid3::RangoIndices::Error) {
        // Unread is not "no index": a return loaded later reads it again
        // rather than be checked against no dates (every one would be out).
        listaSinLeer_ = true;
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        return;
    }
    rangoLeido_ = true;
    if (rango.estado == DatosSid3::RangoIndices::Vacio) {
        Dlg::MsgBox(QStringLiteral("No se encuentran tasas cargadas..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    FechaIndiceMinima = rango.minima;
    FechaIndiceMaxima = rango.maxima;
    Cargar_List_FormSid3();
}

bool Frm_SID3::asegurarRango()
{
    if (rangoLeido_) return true;
    const DatosSid3::RangoIndices rango = DatosSid3::LeerRangoIndices(MiModulo::Datos());
    if (rango.estado == DatosSid3::RangoIndices::Error) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("Error al cargar datos...")), Dlg::vbOKOnly, QString(),
                    this);
        return false;
    }
    rangoLeido_ = true;
    FechaIndiceMinima = rango.minima;
    FechaIndiceMaxima = rango.maxima;
    return true;
}

bool Frm_SID3::event(QEvent* ev)
{
    if (ev->type() == QEvent::WindowActivate)
        activarDespues();
    else if (ev->type() == QEvent::WindowDeactivate)
        Form_Deactivate();
    return Ventana::event(ev);
}

void Frm_SID3::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    // A platform that activates no window (off screen) still gets the first activation.
    activarDespues();
}

void Frm_SID3::activarDespues()
{
    // The activation may ask and load: it runs once the event is over, once
    // for a showing and its activation together.
    if (activacionPendiente_) return;
    activacionPendiente_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            activacionPendiente_ = false;
            Form_Activate();
        },
        Qt::QueuedConnection);
}

void Frm_SID3::Form_Activate()
{
    if (CerrarVentana || cerrando_) return;
    // The form number's random source needs no seeding here (Entorno::Rnd).
    MiModulo::Util().PrepararFormulario(this);
    // Returns that could not be listed are not taken for none: no new
    // period is offered in their place.
    if (listaSinLeer_) {
        vsIndexTab1->setEnabled(Lst_Periodos->count() > 0);
        return;
    }
    if (Lst_Periodos->count() == 0) {
        cargarEncabezadoInscripcion();
        CargarTablaNew();
    }
    if (CerrarVentana) {
        CerrarDespues();
        return;
    }
    if (Lst_Periodos->count() == 0) {
        vsIndexTab1->setEnabled(false);
        if (!NuevoPeriodoOfrecido) {
            NuevoPeriodoOfrecido = true;
            if (Dlg::MsgBox(QStringLiteral("Desea liquidar un nuevo período..."), Dlg::vbYesNo + Dlg::vbInformation,
                            QString(), this) == Dlg::vbYes)
                Cmb_NuevoPer_Click();
        }
    } else {
        vsIndexTab1->setEnabled(true);
    }
    // The keyboard starts where the user works, not on the taxpayer's name
    // (read only, first in the window's order): the return's first field,
    // or, with no return, "Nuevo Per.".
    if (!std::exchange(focoPuesto_, true))
        EnfocarAlAbrir(vsIndexTab1->isEnabled() ? PrimerCampo(vsIndexTab1->currentWidget()) : Cmb_NuevoPer);
}

void Frm_SID3::Form_Deactivate() { NuevoPeriodoOfrecido = true; }

void Frm_SID3::CerrarDespues()
{
    if (cerrando_) return;
    cerrando_ = true;
    QMetaObject::invokeMethod(
        this, [this] { reject(); }, Qt::QueuedConnection);
}

void Frm_SID3::Salir_Click()
{
    DejarInteres();
    reject();
}

void Frm_SID3::closeEvent(QCloseEvent* ev)
{
    // The frame's close box, Alt+F4 and the window manager's close leave as
    // "Salir" does; the window closing itself after a failure does not.
    if (!cerrando_) DejarInteres();
    Ventana::closeEvent(ev);
}

// ---- Stored returns -------------------------------------------------------------

bool Frm_SID3::cargarEncabezadoInscripcion()
{
    AccesoDatos& datos = MiModulo::Datos();
    return datos.CargarControles(
        this,
        DatosSid3::SentenciaEncabezadoInscripcion(datos.ListaCampos(this, QStringLiteral("CP01")), clave(CP01_ID)),
        QStringLiteral("CP01"));
}

bool Frm_SID3::Cargar_List_FormSid3()
{
    MiModulo::Procesando = true;
    Lst_Periodos->setCurrentRow(-1);
    AccesoDatos& datos = MiModulo::Datos();
    datos.LlenarLista(Lst_Periodos, DatosSid3::SentenciaLista(clave(Cmd_ID)), QStringLiteral("Sid_ID"));
    listaSinLeer_ = datos.HuboError();
    if (listaSinLeer_) {
        // The list that could not be read keeps its items, and the window
        // the return it shows: nothing is loaded or cleared in its place.
        const QString motivo = MiModulo::ConMotivoBase();
        nombrarMostrado();
        MiModulo::Procesando = false;
        Dlg::MsgBox(motivo, Dlg::vbOKOnly, QString(), this);
        return false;
    }
    MiModulo::Procesando = false;
    if (Lst_Periodos->count() > 0) {
        Lst_Periodos->setCurrentRow(0);
        Lst_Periodos_Click();
    } else {
        // Read, and none is stored: only now is the window given up.
        BorrarTabla();
        cargarEncabezadoInscripcion();
    }
    return true;
}

void Frm_SID3::nombrarMostrado()
{
    // What the write knows stands in for the read: a saved return is listed
    // under its key (a temporary item chosen would take the key 0, and the
    // next save would store it twice), a period dropped or saved is no
    // temporary item any more.
    for (int i = Lst_Periodos->count() - 1; i >= 0; --i)
        if (Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong() == 0) delete Lst_Periodos->takeItem(i);
    const qlonglong sid = clave(Sid_ID);
    int fila = -1;
    for (int i = 0; i < Lst_Periodos->count(); ++i)
        if (sid != 0 && Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong() == sid) fila = i;
    if (sid != 0 && fila < 0) {
        // LlenarLista's item: the listed columns joined by a blank.
        auto* item = new QListWidgetItem(Txt_Mes->text() + QStringLiteral(" / ") + Txt_Anio->text() + QLatin1Char(' ') +
                                         Txt_Tramite_Desc->text() + QLatin1Char(' ') + FechaPago->text());
        item->setData(Qt::UserRole, sid);
        Lst_Periodos->insertItem(0, item);
        fila = 0;
    }
    Lst_Periodos->setCurrentRow(fila);
}

void Frm_SID3::quitarDeLista(qlonglong sid)
{
    const bool antes = std::exchange(MiModulo::Procesando, true);
    for (int i = Lst_Periodos->count() - 1; i >= 0; --i)
        if (Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong() == sid) delete Lst_Periodos->takeItem(i);
    Lst_Periodos->setCurrentRow(-1);
    MiModulo::Procesando = antes;
}

void Frm_SID3::Lst_Periodos_Click()
{
    if (MiModulo::Procesando) return;
    MiModulo::Procesando = true;
    // The list is not disabled meanwhile: the load does not yield to the event
    // loop, so nothing reaches it, and disabling it would send its focus to the
    // next control (a deduction box there opens its register); a choice made
    // with the arrow keys keeps the list for the next key.
    setCursor(Qt::WaitCursor);
    MostrarMensaje(QStringLiteral("Actualizando datos..."), 0);
    QListWidgetItem* item = Lst_Periodos->currentItem();
    const qlonglong sid = item ? item->data(Qt::UserRole).toLongLong() : 0;
    bool leido = true;
    if (sid != 0)
        leido = CargarTabla();
    else
        Sid_ID->setText(QString::number(sid));
    if (!leido) {
        // The return that could not be read is not taken: the one shown stays
        // shown and current, its item chosen in the list again.
        const qlonglong actual = clave(Sid_ID);
        int fila = -1;
        for (int i = 0; i < Lst_Periodos->count(); ++i)
            if (Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong() == actual) fila = i;
        Lst_Periodos->setCurrentRow(fila);
    }
    unsetCursor();
    OcultarMensaje();
    MiModulo::Procesando = false;
}

bool Frm_SID3::CargarTabla()
{
    QListWidgetItem* item = Lst_Periodos->currentItem();
    if (!item || Lst_Periodos->currentRow() < 0) {
        TasasIncompatibles = false;
        return true;
    }
    const qlonglong sid = item->data(Qt::UserRole).toLongLong();
    AccesoDatos& datos = MiModulo::Datos();
    if (!asegurarRango()) return false;
    // Everything of the return is read before anything shown is replaced: a
    // return is shown whole or not at all (one saved with another's lines
    // would lose its own, one under another's header would move to its filing).
    XArrayDB lineas = ArrayActividades;
    if (!DatosSid3::CargarLineas(datos, sid, lineas)) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("Error al cargar datos...")), Dlg::vbOKOnly, QString(),
                    this);
        return false;
    }
    // The header (with CP01_ID, the return's own filing) and the row are
    // applied together, once both were read. That read also finds the return:
    // one another program deleted, also just before it (its lines then read as
    // none), leaves the list and changes nothing shown, rather than showing
    // as emptied boxes under its key.
    bool hay = false;
    if (!datos.CargarControles(
            this,
            {{DatosSid3::SentenciaEncabezadoRetorno(datos.ListaCampos(this, QStringLiteral("CP01")), sid),
              QStringLiteral("CP01")},
             {QStringLiteral("Select * from Form_Sid3 Where Sid_ID = ") + QString::number(sid), QStringLiteral("SID")}},
            &hay))
        return false;
    if (!hay) {
        quitarDeLista(sid);
        Dlg::MsgBox(DatosSid3::MensajeRetornoBorrado(), Dlg::vbOKOnly, QString(), this);
        return false;
    }
    TasasIncompatibles = false;
    actividadesSinLeer_ = false;
    Sid_ID->setText(QString::number(sid));
    refrescarEtiquetas();
    if (!FechaPago->text().isEmpty() && !FechaVto->text().isEmpty() &&
        !DatosSid3::FechasDentro(FechaPago->text(), FechaVto->text(), FechaIndiceMinima, FechaIndiceMaxima)) {
        Dlg::MsgBox(MensajeTasasIncompatibles(), Dlg::vbOKOnly, QString(), this);
        datos.LimpiarControles(this, QStringLiteral("SID"));
        refrescarEtiquetas();
        Lst_Periodos->clear();
        TasasIncompatibles = true;
        return true;
    }
    ArrayActividades = lineas;
    TDBGrid1->ReBind();
    TDBGrid1->Refresh();
    // The loaded trámite decides the interest's mode before it is computed: a
    // Rectificativa's typed interest must not be replaced by a computed 0.
    ModoInteres();
    CalculaZirodozo();
    return true;
}

void Frm_SID3::BorrarTabla()
{
    DatosSid3::VaciarLineas(ArrayActividades);
    for (int c = 0; c < kColumnas; ++c) TDBGrid1->SetFooterText(c, QString());
    TDBGrid1->ReBind();
    TDBGrid1->Refresh();
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("Sid"));
    refrescarEtiquetas();
    TotalExentos->setText(QString());
    TotalZirodozos->setText(QString());
    Max_ImpMin->setText(QString());
    Alias(2)->setText(QString());
}

void Frm_SID3::Cmd_Guardar_Click()
{
    if (Txt_Tramite_Desc->text().trimmed().isEmpty()) return;
    MostrarMensaje(QStringLiteral("Actualizando..."), 0);
    // A refused save keeps what is on screen; only a stored return is shown
    // again, and the window is left as saved until the list was read. A total
    // that could not follow its balance (said why) is not stored beside it.
    if (CalculaDefault() && Guardar_Sid3()) Cargar_List_FormSid3();
    OcultarMensaje();
}

bool Frm_SID3::Guardar_Sid3()
{
    MiModulo::Procesando = true;
    struct Fin {
        ~Fin() { MiModulo::Procesando = false; }
    } fin;
    Txt_IB->setText(Text1(1)->text());
    Txt_Cuit->setText(Text1(2)->text());
    const qlonglong cp01 = clave(CP01_ID);
    auto falla = [this](const QString& texto, int estilo = Dlg::vbOKOnly) {
        Dlg::MsgBox(texto, estilo, QString(), this);
        return false;
    };
    // A return hangs on a registration filing: without one nothing is written.
    const QString kGuardar = QStringLiteral("Error al guardar los datos...");
    if (cp01 == 0) return falla(kGuardar);
    // A new period whose activities could not be read has no lines of its own to file.
    if (clave(Sid_ID) == 0 && actividadesSinLeer_)
        return falla(MiModulo::ConMotivoBase(QStringLiteral("Error al abrir acceder a las actividades...")));
    AccesoDatos& datos = MiModulo::Datos();
    Transaccion t(datos);
    if (!t.Iniciada()) return falla(Dlg::ConMotivo(kGuardar, t.Error()));
    // Nothing of a refused save is kept, and the file is let go before the
    // box is shown: another program never waits on a message.
    auto deshecha = [&t, &falla](const QString& texto, int estilo = Dlg::vbOKOnly) {
        t.Deshacer();
        return falla(texto, estilo);
    };
    if (const qlonglong actual = clave(Sid_ID); actual != 0) {
        // A stored return another program deleted is not stored again under a new key.
        const std::optional<bool> esta =
            FilaGuardada(datos, QStringLiteral("Form_Sid3"), QStringLiteral("Sid_ID"), actual);
        if (!esta) return deshecha(Dlg::ConMotivo(kGuardar, datos.UltimoError()));
        if (!*esta) return deshecha(DatosSid3::MensajeRetornoBorrado());
    } else {
        // A new period was accepted against the returns stored then; another
        // program may have stored its Anticipo, or deleted the one a
        // Rectificativa stands on, since: asked again here, where nothing can
        // change it before the return is stored.
        const PeriodoSid3::Aceptacion a = PeriodoSid3::ComprobarAnticipo(
            datos, Txt_Mes->text(), Txt_Anio->text(), int(VB::Val(Txt_Tramite_Num->text())), clave(Cmd_ID), cp01,
            MiModulo::Util().SeparadorFecha());
        if (a.estado == PeriodoSid3::Aceptacion::Rechazo) return deshecha(a.mensaje, a.estilo);
    }
    const qlonglong sid = datos.GuardarControles(
        this, QStringLiteral("Select * FROM Form_Sid3 Where Sid_ID = ") + QString::number(clave(Sid_ID)),
        QStringLiteral("Sid_ID"), QStringLiteral("CP01_ID"), cp01, QStringLiteral("Sid"));
    if (sid == 0) return deshecha(Dlg::ConMotivo(kGuardar, datos.UltimoError()));
    QString motivo;
    if (!DatosSid3::GuardarLineas(datos, sid, ArrayActividades, &motivo))
        return deshecha(Dlg::ConMotivo(QStringLiteral("Error al actualizar las actividades..."), motivo));
    if (!t.Confirmar()) return falla(Dlg::ConMotivo(kGuardar, t.Error()));
    Sid_ID->setText(QString::number(sid));
    return true;
}

void Frm_SID3::Cmb_Borrar_Click()
{
    if (CerrarVentana) return;
    if (TasasIncompatibles) {
        Dlg::MsgBox(MensajeTasasIncompatibles(), Dlg::vbOKOnly, QString(), this);
        return;
    }
    const qlonglong sid = clave(Sid_ID);
    if (sid == 0) {
        BorrarTabla();
        Cargar_List_FormSid3();
    } else if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar los datos del contribuyente ") +
                               Text1(0)->text() + CrLf + QStringLiteral("del período ") + Txt_Mes->text() +
                               QStringLiteral(" del año ") + Txt_Anio->text() + QStringLiteral(" del trámite ") +
                               Txt_Tramite_Desc->text(),
                           Dlg::vbYesNo + Dlg::vbInformation + Dlg::vbDefaultButton2, QString(), this) == Dlg::vbYes) {
        // The database's delete rule takes the lines and register rows along.
        // Whether the return was still stored is what the delete itself found,
        // not a read before it: another program may delete it in between.
        QString motivo;
        const qlonglong filas = EjecutarUnaEnTransaccion(
            MiModulo::Datos(), QStringLiteral("Delete FROM Form_Sid3 Where Sid_ID = ?"), {sid}, &motivo);
        if (filas < 0) {
            // The return is still stored: it stays on screen, as it is.
            MostrarFalla(QStringLiteral("Error: ") + motivo);
            return;
        }
        if (filas == 0)
            Dlg::MsgBox(DatosSid3::MensajeRetornoBorrado(), Dlg::vbOKOnly, QString(), this);
        else
            MostrarMensaje(QString(), 2000);
        // The return is gone: it leaves the list and the window whether or
        // not the list can be read again, and none is left chosen.
        quitarDeLista(sid);
        BorrarTabla();
        Cargar_List_FormSid3();
    }
    vsIndexTab1->setEnabled(Lst_Periodos->count() > 0);
}

// ---- Activities of a period -------------------------------------------------------

void Frm_SID3::CargarTablaNew()
{
    AccesoDatos& datos = MiModulo::Datos();
    const auto periodo = ActividadesSid3::PeriodoDe(Txt_Mes->text(), Txt_Anio->text());
    switch (ActividadesSid3::LlenarActividades(datos, clave(Cmd_ID), periodo, ArrayActividades)) {
    case ActividadesSid3::Carga::Error:
        actividadesSinLeer_ = true;
        Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("Error al abrir acceder a las actividades...")),
                    Dlg::vbOKOnly, QString(), this);
        break;
    case ActividadesSid3::Carga::SinActividades:
        if (!TasasIncompatibles)
            Dlg::MsgBox(QStringLiteral("Ud. no tiene actividades declaradas ") + CrLf +
                            QStringLiteral("o están informadas como cesadas en el CP01 ..."),
                        Dlg::vbOKOnly, QString(), this);
        CerrarVentana = true;
        return;
    case ActividadesSid3::Carga::Cargada:
        actividadesSinLeer_ = false;
        break;
    }
    CargarTablaNewNumEmp();
    if (CerrarVentana) return;
    TDBGrid1->ReBind();
    TDBGrid1->Refresh();
    CalculaZirodozo();
}

void Frm_SID3::CargarTablaNewNumEmp()
{
    AccesoDatos& datos = MiModulo::Datos();
    const int anio = int(VB::Val(Txt_Anio->text()));
    const int anterior = anio - 1;
    const qlonglong cmd = clave(Cmd_ID);
    if (ActividadesSid3::BuscarCP02(datos, cmd, anterior) == ActividadesSid3::HayCP02::No) {
        if (anio <= 0) return;
        const QString p = QString::number(anterior);
        if (Dlg::MsgBox(QStringLiteral("No se encontraron declaraciones juradas \"CP02\" del período ") + p + CrLf +
                            CrLf + CrLf +
                            QStringLiteral("Le corresponde a Ud. tener ingresada la DDJJ Anual \"CP02\" "
                                           "del período ") +
                            p + QStringLiteral("...?"),
                        Dlg::vbYesNo + Dlg::vbCritical, QString(), this) == Dlg::vbYes) {
            MiModulo::ValorAuxiliar = anterior;
            CerrarVentana = true;
            CerrarDespues();
            Dlg::MsgBox(QStringLiteral("Complete el período ") + p + QStringLiteral(" en el formulario \"CP02\"..."),
                        Dlg::vbInformation, QString(), this);
        }
        return;
    }
    if (!VB::IsNumeric(Txt_Anio->text())) return;
    if (auto negocio = ActividadesSid3::AplicarEmpleados(datos, cmd, anterior, ArrayActividades))
        NumEmpleados->setText(*negocio);
}

// ---- Computation ------------------------------------------------------------------

void Frm_SID3::ponerImpuestoFila(int fila)
{
    const QVariant impuesto =
        ImpuestoFila(ArrayActividades.Value(fila, ColExento), ArrayActividades.Value(fila, ColBaseImp),
                     ArrayActividades.Value(fila, ColAlicuota));
    if (impuesto.isValid()) ArrayActividades.SetValue(fila, ColZirodozo, impuesto);
}

void Frm_SID3::CalculaZirodozo()
{
    // A cell being typed is committed first (its format event stores a typed
    // exemption and recomputes): the steps below read what the cell shows. A
    // cell its check refused stays in editing and nothing is computed from it.
    if (!TDBGrid1->TerminarEdicion()) return;
    Recalculando = true;
    setCursor(Qt::WaitCursor);
    const int fila = TDBGrid1->Bookmark(), col = TDBGrid1->Col();
    if (ArrayActividades.Dentro(fila, ColCodigo)) {
        if (col == ColAlicuota || col == ColBaseImp) {
            if (col == ColBaseImp) {
                // The typed base to the cent, shown and kept alike; no number is zero.
                const LecturaValores::Tecleado v = LecturaValores::LeerTecleado(TDBGrid1->Text(), {kEnterosBase});
                TDBGrid1->SetText(v.Ok() ? v.Texto() : Cero());
                ArrayActividades.SetValue(fila, col, v.Valor());
            } else { // the rate comes from the nomenclature; no key types it
                if (!EsNumero(TDBGrid1->Text())) TDBGrid1->SetText(Cero());
                ArrayActividades.SetValue(fila, col, Numero(TDBGrid1->Text()));
            }
            ponerImpuestoFila(fila);
            TDBGrid1->Refresh();
        } else if (col == ColExento && !Texto(ArrayActividades.Value(fila, ColCodigo)).isEmpty() &&
                   !Texto(ArrayActividades.Value(fila, ColDenominacion)).isEmpty()) {
            ponerImpuestoFila(fila);
            TDBGrid1->Refresh();
        }
    }
    const Totales t = Totalizar(ArrayActividades);
    double minimo = t.minimo;
    if (!t.codigos.isEmpty()) {
        if (auto m = DatosSid3::MinimoNomencla(MiModulo::Datos(), ColumnaMinimo(NumEmpleados->text()), t.codigos))
            minimo = *m;
    }
    const Pies p = Mostrar(t, minimo);
    TDBGrid1->SetFooterText(ColMinimo, p.minimo);
    TDBGrid1->SetFooterText(ColBaseImp, p.baseImp);
    Gravado->setText(p.gravado);
    Exento->setText(p.exento);
    TasaCero->setText(p.tasaCero);
    TotalIngresoPeriodo->setText(p.totalIngreso);
    TDBGrid1->SetFooterText(ColZirodozo, p.zirodozo);
    SumTotal();
    Max_ImpMin->setText(ImpuestoPeriodo(TDBGrid1->FooterText(ColMinimo), TDBGrid1->FooterText(ColZirodozo)));
    for (int i = 0; i < 4; ++i) {
        if (Contrib(i)->text().isEmpty()) Contrib(i)->setText(Cero());
        if (Contrib_Reg(i)->text().isEmpty()) {
            Contrib_Reg(i)->setText(QStringLiteral("0"));
            Contrib_Reg_Change(i);
        }
    }
    unsetCursor();
    Recalculando = false;
    // A tax changed in the grid moves the balance, and with it the interest
    // and the total to deposit on the dates page: they follow at once, not
    // only when that page is entered or the return saved or printed.
    CalcularSaldos();
}

void Frm_SID3::SumTotal()
{
    const Ingresos r = CalculoSid3::SumTotal(NoGravado->text(), Exento->text(), Gravado->text());
    TotalExentos->setText(r.totalExentos);
    TotalZirodozos->setText(r.totalZirodozos);
    Exento->setText(r.exento);
    NoGravado->setText(r.noGravado);
    Gravado->setText(r.gravado);
}

void Frm_SID3::Calc_FavorContrib()
{
    const QString textos[4] = {Contrib(0)->text(), Contrib(1)->text(), Contrib(2)->text(), Contrib(3)->text()};
    const Deducciones d = FavorContrib(textos);
    for (int i = 0; i < 4; ++i)
        if (Contrib(i)->text() != d.contrib[i]) Contrib(i)->setText(d.contrib[i]);
    Alias(1)->setText(d.total);
}

bool Frm_SID3::CalcularSaldos()
{
    Calc_FavorContrib();
    Alias_Change(1);
    // The interest's base is the balance just computed, also where a stored
    // figure that no longer agrees with it was loaded into its box.
    if (Saldo_Tesca->text() != Alias(2)->text()) Saldo_Tesca->setText(Alias(2)->text());
    return CalculaInteres();
}

void Frm_SID3::Alias_Change(int)
{
    if (enBalance_) return;
    enBalance_ = true;
    const Saldos s = Balance(Alias(0)->text(), Alias(1)->text());
    if (Alias(0)->text() != s.alias0) Alias(0)->setText(s.alias0);
    if (Alias(1)->text() != s.alias1) Alias(1)->setText(s.alias1);
    Lab_FavContrib->setText(s.favorContribuyente);
    Alias(2)->setText(s.favorTesca);
    enBalance_ = false;
}

void Frm_SID3::Contrib_Reg_Change(int i)
{
    // The concept is cut of its trailing blanks, so the caption does not grow
    // by one blank at every change.
    QString concepto = MiModulo::Util().TextoAntes(Label(i)->text(), QStringLiteral("="));
    while (concepto.endsWith(QLatin1Char(' '))) concepto.chop(1);
    Label(i)->setText(concepto + QStringLiteral(" = ") + Contrib_Reg(i)->text());
}

void Frm_SID3::refrescarEtiquetas()
{
    // Labels have no change event: every load and clear tells the captions.
    for (int i = 0; i < 4; ++i) Contrib_Reg_Change(i);
}

// ---- Grid handlers -------------------------------------------------------------------

void Frm_SID3::grillaFormatText(int col, QString& valor, int bookmark)
{
    if (col != ColExento || Recalculando || !ArrayActividades.Dentro(bookmark, ColExento)) return;
    if (valor == ArrayActividades.Value(bookmark, ColExento).toString()) return;
    ArrayActividades.SetValue(bookmark, ColExento, valor);
    Recalculando = true;
    CalculaZirodozo();
    Recalculando = false;
}

void Frm_SID3::grillaKeyPress(int& tecla)
{
    const int fila = TDBGrid1->Bookmark();
    const Tecla r = FiltroGrilla(Texto(ArrayActividades.Value(fila, ColCodigo)), TDBGrid1->Text(), tecla,
                                 MiModulo::Util().SeparadorMiles(), MiModulo::Util().SeparadorDecimal());
    tecla = r.tecla;
    if (r.recalcular) CalculaZirodozo();
}

void Frm_SID3::grillaClick()
{
    if (Lst_Periodos->count() != 0) return;
    MostrarMensaje(QStringLiteral("Ingrese un nuevo trámite..."), 2000);
    Cmb_NuevoPer_Click();
}

// ---- Field handlers ---------------------------------------------------------------

int Frm_SID3::indiceDe(QWidget* control, QLineEdit* const* familia, int n) const
{
    for (int i = 0; i < n; ++i)
        if (familia[i] == control) return i;
    return -1;
}

void Frm_SID3::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    if (control == Exento || control == Gravado || control == NoGravado) {
        auto* e = static_cast<QLineEdit*>(control);
        // Selected once the focus event is over (a click would place the cursor),
        // unless keys typed ahead of a busy program have already reached it.
        QMetaObject::invokeMethod(
            e,
            [e] {
                if (!e->isModified()) e->selectAll();
            },
            Qt::QueuedConnection);
    }
    fechasGotFocus(control);
    // A press gives the focus before it reaches the box: the press opens the
    // register, once. The focus coming back from the register's own dialog
    // is no entry (the base window's rule) and opens nothing, nor does a page
    // the user turned, which lands the focus in a box the user did not enter.
    if (const int i = indiceDe(control, contrib_, 4);
        i >= 0 && !CambiandoPagina() && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        Contrib_GotFocus(i);
}

void Frm_SID3::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    fechasLostFocus(control);
}

void Frm_SID3::Contrib_GotFocus(int i)
{
    // The clipboard is left alone: it holds what the user copied.
    if (clave(Sid_ID) == 0 && clave(CP01_ID) != 0 && Lst_Periodos->count() > 0) {
        MostrarMensaje(QStringLiteral("Actualizando..."), 0);
        // The registers hang on a stored return: without one they do not open.
        if (CalculaDefault() && Guardar_Sid3()) {
            CallRegistraciones(i);
            Cargar_List_FormSid3();
        }
        OcultarMensaje();
    } else if (Lst_Periodos->count() == 0) {
        Dlg::MsgBox(QStringLiteral("Debe ingresar un nuevo período..."), Dlg::vbOKOnly, QString(), this);
    }
}

void Frm_SID3::Contrib_MouseDown(int i)
{
    if (clave(Sid_ID) == 0 || Lst_Periodos->count() == 0)
        Contrib_GotFocus(i);
    else
        CallRegistraciones(i);
}

void Frm_SID3::Control_KeyDown(QWidget* control, int& tecla, Qt::KeyboardModifiers shift)
{
    Ventana::Control_KeyDown(control, tecla, shift);
    if (indiceDe(control, text1_, 13) >= 0 && (tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete)) {
        Dlg::MsgBox(QStringLiteral("Estos datos solo pueden modificarse a través del CP01 ..."), Dlg::vbOKOnly,
                    QString(), this);
        tecla = 0; // the registration's data stay as filed
    }
}

void Frm_SID3::Control_KeyPress(QWidget* control, int& tecla)
{
    Ventana::Control_KeyPress(control, tecla);
    if (indiceDe(control, text1_, 13) >= 0 && tecla >= 32) {
        Dlg::MsgBox(QStringLiteral("Estos datos solo pueden modificarse a través del CP01 ..."), Dlg::vbOKOnly,
                    QString(), this);
        tecla = 0;
        return;
    }
    if (control == Exento || control == Gravado || control == NoGravado) {
        tecla = MiModulo::Util().TeclaNumero(control, tecla);
        return;
    }
    if (fechasKeyPress(control, tecla)) return;
    if ((control == TotalExentos || control == TotalZirodozos) && tecla == 13) {
        tecla = 0;
        EnviarTab();
        return;
    }
    if (const int i = indiceDe(control, contrib_, 4); i >= 0) {
        tecla = 0;
        CallRegistraciones(i);
    }
}

bool Frm_SID3::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::MouseButtonPress && obj == Pic_IngNuevoPer) {
        Pic_IngNuevoPer_Click();
        return true;
    }
    // A press the base swallows (the control left refused) opens nothing.
    if (Ventana::eventFilter(obj, ev)) return true;
    if (ev->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton) {
        for (int i = 0; i < 4; ++i)
            if (obj == contrib_[i]) {
                Contrib_MouseDown(i);
                return true;
            }
    }
    return false;
}
