// Times a paste of 100,000 characters into a data window's boxes through the
// window's paste (every character through the window's key filters, the
// result cut to the box's width): (a) into a box without a width, whose
// paste is kept whole, and into a 12-character amount box, which keeps what
// fits; (b) the same text inserted straight into a plain line box, which lays
// it out once and filters nothing. Prints both times and the ratio (a)/(b).
// Not a test.
#include "platform/Utilidades.h"
#include "platform/Ventana.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>

namespace {

const int kLargo = 100000;

class VentanaPegado : public Ventana {
public:
    VentanaPegado()
    {
        SetVentanaDeDatos(true);
        auto* l = new QVBoxLayout(this);
        libre = new QLineEdit(this);
        libre->setObjectName(QStringLiteral("Text1_0"));
        importe = new QLineEdit(this);
        importe->setObjectName(QStringLiteral("Numero_0"));
        FijarAnchoTecleo(importe, 12);
        l->addWidget(libre);
        l->addWidget(importe);
    }
    QLineEdit* libre;
    QLineEdit* importe;

protected:
    void Control_KeyPress(QWidget* control, int& tecla) override
    {
        if (control == importe) tecla = Utilidades().TeclaNumero(control, tecla);
        Ventana::Control_KeyPress(control, tecla);
    }
};

double segundos(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VentanaPegado v;
    v.show();
    QApplication::setActiveWindow(&v);
    QApplication::processEvents();

    QString letras(kLargo, QLatin1Char('a'));
    QString cifras;
    for (int i = 0; i < kLargo; ++i) cifras += QChar(u'0' + i % 10);

    QElapsedTimer t;
    // The paste as the user makes it: into the box that has the focus.
    auto pegar = [&](QLineEdit* caja, const QString& texto, bool& tomado) {
        caja->setFocus();
        QApplication::processEvents();
        t.start();
        tomado = v.Pegar(caja, texto);
        QApplication::processEvents();
        return segundos(t);
    };
    bool libreTomado = false;
    bool importeTomado = false;
    const double pegadoLibre = pegar(v.libre, letras, libreTomado);
    const double pegadoImporte = pegar(v.importe, cifras, importeTomado);

    QLineEdit plano;
    plano.setMaxLength(kLargo);
    plano.show();
    QApplication::processEvents();
    t.start();
    plano.insert(letras.toUpper());
    QApplication::processEvents();
    const double insertado = segundos(t);

    std::printf("characters pasted:                       %d\n", kLargo);
    std::printf("(a) paste into a box without a width:    %.3f s (%s, %lld characters kept)\n", pegadoLibre,
                libreTomado ? "kept" : "refused", qlonglong(v.libre->text().size()));
    std::printf("(a) paste into a 12-character box:       %.3f s (%s, %lld characters kept)\n", pegadoImporte,
                importeTomado ? "kept" : "refused", qlonglong(v.importe->text().size()));
    std::printf("(b) plain insert into a line box:        %.3f s\n", insertado);
    std::printf("ratio (a)/(b), box without a width:      %.2f\n", insertado > 0 ? pegadoLibre / insertado : 0.0);
    return 0;
}
