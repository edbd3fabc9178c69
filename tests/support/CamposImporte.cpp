#include "CamposImporte.h"

#include "platform/AnchoTecleo.h"
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/LecturaValores.h"
#include "platform/VB.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace CamposImporte {

namespace {

void Eventos()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QWidget* Foco() { return QApplication::focusWidget(); }

// The field made current with the keyboard: a box with its text selected, a
// cell not in editing.
void Entrar(const Campo& c)
{
    QWidget* control = c.caja ? static_cast<QWidget*>(c.caja) : c.grilla;
    QApplication::setActiveWindow(control->window());
    if (c.grilla) {
        if (c.grilla->Editando()) QTest::keyClick(Foco(), Qt::Key_Escape);
        c.grilla->setFocus(Qt::OtherFocusReason);
        c.grilla->SetBookmark(c.fila);
        c.grilla->SetCol(c.col);
    } else {
        c.caja->setFocus(Qt::OtherFocusReason);
    }
    Eventos();
    if (c.caja) c.caja->selectAll();
}

void Salir()
{
    QTest::keyClick(Foco(), Qt::Key_Tab);
    Eventos();
}

// The widest text typed or pasted into the field; 0 for none.
int Ancho(const Campo& c) { return c.caja ? AnchoTecleo(c.caja) : c.grilla->Columna(c.col).DataWidth; }

bool Editando(const Campo& c) { return c.caja ? c.caja->hasFocus() : c.grilla->Editando(); }

} // namespace

QString Mayor(int enteros)
{
    QString r;
    for (int k = 0; k < enteros; ++k) {
        if (k > 0 && (enteros - k) % 3 == 0) r += QLatin1Char('.');
        r += QLatin1Char('9');
    }
    return r + QStringLiteral(",99");
}

QString Mostrado(const Campo& c)
{
    if (c.caja) return c.caja->text();
    return c.grilla->Editando() ? c.grilla->Text() : c.grilla->TextoCelda(c.fila, c.col);
}

void Teclear(const Campo& c, const QString& texto)
{
    Entrar(c);
    // Each key to whatever has the focus: a cell's first key opens its editor.
    for (QChar ch : texto) QTest::keyClick(Foco(), ch.toLatin1());
    Salir();
}

QString Pegar(const Campo& c, const QString& texto)
{
    Entrar(c);
    QGuiApplication::clipboard()->setText(texto);
    // Ctrl+V as a keyboard gives it: the control character, not the letter.
    QTest::sendKeyEvent(QTest::Click, Foco(), Qt::Key_V, QString(QChar(char16_t(22))), Qt::ControlModifier);
    Eventos();
    const QString visto = Mostrado(c);
    Salir();
    return visto;
}

void Probar(const Campo& c, Dlg::Guion& guion)
{
    SCOPED_TRACE(c.nombre.toStdString());
    guion.Olvidar();
    // A calculator's figure, typed and pasted: kept to the cent. A paste longer
    // than what the field takes is refused whole and leaves it as it was.
    const bool grande = c.enteros >= 7;
    const QString cifra = grande ? QStringLiteral("1000,045") : QStringLiteral("3,555");
    const QString alCentavo = grande ? QStringLiteral("1.000,05") : QStringLiteral("3,56");
    Teclear(c, cifra);
    EXPECT_EQ(Mostrado(c), alCentavo) << "typed";
    Teclear(c, QStringLiteral("25"));
    Pegar(c, cifra);
    EXPECT_EQ(Mostrado(c), alCentavo) << "pasted";
    const QString cociente = grande ? QStringLiteral("1763668,285714285") : QStringLiteral("3,5555555555555555");
    const int ancho = Ancho(c);
    Pegar(c, cociente);
    EXPECT_EQ(Mostrado(c),
              ancho > 0 && cociente.size() > ancho ? alCentavo
                                                   : (grande ? QStringLiteral("1.763.668,29") : QStringLiteral("3,56")))
        << "a quotient pasted, the field " << ancho << " characters wide";
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();

    // The largest figure it takes, as far as its box lets it be typed, and
    // one whole digit more.
    const QString nueves(c.enteros, QLatin1Char('9'));
    auto tecleable = [&](const QString& t) { return ancho > 0 ? t.left(ancho) : t; };
    const QString mayor = tecleable(nueves + QStringLiteral(",99"));
    const QString mayorMostrado =
        Mayor(c.enteros).chopped(2) + mayor.section(QLatin1Char(','), 1).leftJustified(2, QLatin1Char('0'));
    Teclear(c, mayor);
    EXPECT_EQ(Mostrado(c), mayorMostrado) << "at capacity, typed " << mayor.toStdString();
    guion.Olvidar();
    const QString pasado = QLatin1Char('9') + nueves + QStringLiteral(",99");
    Teclear(c, pasado);
    switch (c.pasado) {
    case Pasado::SinTecla:
        EXPECT_EQ(Mostrado(c), mayorMostrado) << "one digit more takes no key";
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        break;
    case Pasado::Vaciado:
        EXPECT_EQ(Mostrado(c), QString()) << "one digit more is emptied";
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        break;
    case Pasado::Mensaje:
        EXPECT_EQ(guion.Mensajes(), QStringList{c.mensaje});
        EXPECT_TRUE(Editando(c)) << "the field keeps the focus";
        EXPECT_EQ(Mostrado(c), tecleable(pasado)) << "the typing stays";
        break;
    case Pasado::EnEdicion:
        EXPECT_TRUE(Editando(c)) << "the cell stays in editing";
        EXPECT_EQ(Mostrado(c), tecleable(pasado));
        EXPECT_EQ(guion.Mensajes(), QStringList{c.mensaje});
        break;
    }

    // The exponent forms, pasted: refused whole (the cell of a list without a
    // key filter refuses them as it is left), never another figure.
    Teclear(c, QStringLiteral("25"));
    ASSERT_EQ(Mostrado(c), QStringLiteral("25,00"));
    for (const char* exponente : {"1,5E+06", "1e5"}) {
        guion.Olvidar();
        const QString visto = Pegar(c, QString::fromLatin1(exponente));
        if (c.pasado == Pasado::EnEdicion) {
            EXPECT_TRUE(Editando(c)) << exponente;
            // In the editor's words (the window's capitals).
            EXPECT_EQ(guion.Mensajes(),
                      QStringList{Grilla::AvisoNoCifra(Mostrado(c), c.grilla->Columna(c.col).Caption)});
            QTest::keyClick(Foco(), Qt::Key_Escape);
            Eventos();
        } else {
            EXPECT_EQ(visto, QStringLiteral("25,00")) << exponente;
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(Mostrado(c), QStringLiteral("25,00")) << exponente;
    }

    // Copied figures: blanks, a tab or a line break around one are no part of
    // it, and it is kept as typed; what its keys would make another figure
    // (a letter, a sign the field refuses, an exponent, a grouping not in
    // threes) is refused whole.
    const bool miles = c.enteros >= 4;
    struct Copia {
        QString pegado, mostrado;
        double valor;
    };
    const Copia tomadas[] = {
        {miles ? QStringLiteral(" 2000 ") : QStringLiteral(" 20 "),
         miles ? QStringLiteral("2.000,00") : QStringLiteral("20,00"), miles ? 2000 : 20},
        {miles ? QStringLiteral("2000\n") : QStringLiteral("20\n"),
         miles ? QStringLiteral("2.000,00") : QStringLiteral("20,00"), miles ? 2000 : 20},
        {miles ? QStringLiteral("1234,50 ") : QStringLiteral("12,50 "),
         miles ? QStringLiteral("1.234,50") : QStringLiteral("12,50"), miles ? 1234.5 : 12.5},
        {miles ? QStringLiteral("\t2000") : QStringLiteral("\t20"),
         miles ? QStringLiteral("2.000,00") : QStringLiteral("20,00"), miles ? 2000 : 20},
    };
    for (const Copia& k : tomadas) {
        Teclear(c, QStringLiteral("25"));
        Pegar(c, k.pegado);
        EXPECT_EQ(Mostrado(c), k.mostrado) << "pasted " << k.pegado.toStdString();
        if (c.grilla && c.grilla->Array()) {
            const QString guardado = VB::CStr(c.grilla->Array()->Value(c.fila, c.col));
            EXPECT_EQ(LecturaValores::LeerTecleado(guardado, {13}).Valor(), k.valor)
                << "stored " << guardado.toStdString() << " for " << k.pegado.toStdString();
        }
    }
    // A sign goes in where the field's keys type it, and is refused whole
    // where they do not.
    Teclear(c, QStringLiteral("-5"));
    const bool conSigno = Mostrado(c) == QStringLiteral("-5,00");
    if (conSigno) {
        Teclear(c, QStringLiteral("25"));
        Pegar(c, QStringLiteral(" -5 "));
        EXPECT_EQ(Mostrado(c), QStringLiteral("-5,00")) << "a sign its keys type";
    }
    QStringList otraCifra = {QStringLiteral("12a"), QStringLiteral("1,5E+06"), QStringLiteral("1.2")};
    if (!conSigno) otraCifra << QStringLiteral("-5");
    for (const QString& pegado : otraCifra) {
        Teclear(c, QStringLiteral("25"));
        guion.Olvidar();
        const QString visto = Pegar(c, pegado);
        if (Editando(c) && c.grilla) {
            // A cell without a key filter refuses it as it is left, saying why once.
            EXPECT_EQ(c.pasado, Pasado::EnEdicion) << pegado.toStdString();
            EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            QTest::keyClick(Foco(), Qt::Key_Escape);
            Eventos();
        } else {
            if (c.pasado != Pasado::EnEdicion) EXPECT_EQ(visto, QStringLiteral("25,00")) << pegado.toStdString();
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(Mostrado(c), QStringLiteral("25,00")) << pegado.toStdString();
    }

    // A cell typed with a text that is no figure of the profile (the point
    // groups in threes there, it is no decimal comma) is refused where it is
    // typed, saying why: it stays in editing with the text, and what it
    // stores stays as it was; Escape gives the figure back. The usual forms
    // go in.
    if (c.grilla) {
        const bool miles = c.enteros >= 4;
        Teclear(c, miles ? QStringLiteral("2000") : QStringLiteral("20"));
        const QString antes = Mostrado(c);
        const QVariant guardado = c.grilla->Array() ? c.grilla->Array()->Value(c.fila, c.col) : QVariant();
        for (const char* tecleado : {"1.2", "1234.5", "12.34,5"}) {
            const QString t = QString::fromLatin1(tecleado);
            guion.Olvidar();
            Teclear(c, t);
            EXPECT_EQ(guion.Mensajes(),
                      QStringList{Grilla::AvisoNoCifra(tecleable(t), c.grilla->Columna(c.col).Caption)})
                << tecleado;
            EXPECT_TRUE(Editando(c)) << tecleado << ": the cell stays in editing";
            EXPECT_EQ(Mostrado(c), tecleable(t)) << tecleado << ": the typing stays";
            if (c.grilla->Array()) EXPECT_EQ(c.grilla->Array()->Value(c.fila, c.col), guardado) << tecleado;
            QTest::keyClick(Foco(), Qt::Key_Escape);
            Eventos();
            EXPECT_FALSE(Editando(c)) << tecleado;
            EXPECT_EQ(Mostrado(c), antes) << tecleado << ", then Escape";
            if (c.grilla->Array()) EXPECT_EQ(c.grilla->Array()->Value(c.fila, c.col), guardado) << tecleado;
        }
        guion.Olvidar();
        const std::pair<const char*, const char*> usuales[] = {
            {"1.234", "1.234,00"}, {"1234,5", "1.234,50"}, {"1.234,50", "1.234,50"}};
        const std::pair<const char*, const char*> chicos[] = {{"12,5", "12,50"}, {"7", "7,00"}, {"1,25", "1,25"}};
        for (const auto& [tecleado, mostrado] : miles ? usuales : chicos) {
            Teclear(c, QString::fromLatin1(tecleado));
            EXPECT_FALSE(Editando(c)) << tecleado;
            EXPECT_EQ(Mostrado(c), QString::fromLatin1(mostrado)) << tecleado;
        }
    }

    // Delete as X gives it (its text DEL): the key takes the character after
    // the cursor, whatever the field's key filter does with characters.
    Teclear(c, QStringLiteral("25"));
    Entrar(c);
    if (c.grilla) { // the cell opened by its first key, the next one typed in its editor
        QTest::keyClick(Foco(), '2');
        QTest::keyClick(Foco(), '5');
    }
    QTest::keyClick(Foco(), Qt::Key_Home);
    QKeyEvent suprimir(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(Foco(), &suprimir);
    Eventos();
    EXPECT_EQ(Mostrado(c), c.grilla ? QStringLiteral("5") : QStringLiteral("5,00")) << "Delete";
    Salir();
    EXPECT_EQ(Mostrado(c), QStringLiteral("5,00")) << "Delete, then Tab";
}

} // namespace CamposImporte
