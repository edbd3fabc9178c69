// The masked edit box: the text keeps its prompts, typing fills the places in
// order, and the mask can come and go around a text.
#include "platform/MaskEdBox.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

TEST(MaskEdBox, UntouchedBoxShowsThePrompts)
{
    MaskEdBox b;
    b.SetMask("##-########/#");
    EXPECT_EQ(b.Text(), "__-________/_");
    EXPECT_EQ(b.ClipText(), "");
    EXPECT_FALSE(b.Completo());
    b.SetMask("###-######/##");
    EXPECT_EQ(b.Text(), "___-______/__");
    b.SetMask("");
    b.SetText("");
    b.SetMask("####/#");
    EXPECT_EQ(b.Text(), "____/_");
}

TEST(MaskEdBox, SetTextAndClipTextRoundTrip)
{
    struct Caso {
        const char* mascara;
        const char* entra;
        const char* texto;
        const char* clip;
    };
    const Caso casos[] = {
        {"##-########/#", "20-12345678/6", "20-12345678/6", "20123456786"},
        {"##-########/#", "20123456786", "20-12345678/6", "20123456786"},
        {"##-########/#", "20-123", "20-123_____/_", "20123"},
        {"###-######/##", "901-234567/89", "901-234567/89", "90123456789"},
        {"####/#", "1234/1", "1234/1", "12341"},
        {"##/##/####", "01/02/2003", "01/02/2003", "01022003"},
        {"##/####", "3/2004", "3_/2004", "32004"},
        {"##-########/#", "ab-12", "__-12______/_", "12"},
        {"", "20-12345678/6", "20-12345678/6", "20-12345678/6"},
    };
    for (const auto& c : casos) {
        MaskEdBox b;
        b.SetMask(c.mascara);
        b.SetText(c.entra);
        EXPECT_EQ(b.Text(), c.texto) << c.mascara << " " << c.entra;
        EXPECT_EQ(b.ClipText(), c.clip) << c.mascara << " " << c.entra;
        MaskEdBox otra;
        otra.SetMask(c.mascara);
        otra.SetText(b.Text());
        EXPECT_EQ(otra.Text(), b.Text()) << c.mascara;
    }
}

TEST(MaskEdBox, TypingFillsThePlacesAndSkipsLiterals)
{
    MaskEdBox b;
    b.SetMask("##-########/#");
    b.setFocus();
    b.setCursorPosition(0);
    QTest::keyClicks(&b, "20x1234567");
    EXPECT_EQ(b.Text(), "20-1234567_/_");
    QTest::keyClicks(&b, "86");
    EXPECT_EQ(b.Text(), "20-12345678/6");
    EXPECT_TRUE(b.Completo());
}

TEST(MaskEdBox, MaskComesAndGoesAroundTheText)
{
    MaskEdBox b;
    b.SetMask("##-########/#");
    b.SetText("20-12345678/6");
    b.SetMask("");
    EXPECT_EQ(b.Text(), "20-12345678/6"); // stored as shown, separators included
    b.SetMask("##-########/#");
    EXPECT_EQ(b.Text(), "20-12345678/6");
    // Emptying a refused box: no mask, no text, then the mask again.
    b.SetMask("");
    b.SetText("");
    b.SetMask("##-########/#");
    EXPECT_EQ(b.Text(), "__-________/_");
}

TEST(MaskEdBox, BoundPropertyIsTheTextWithPrompts)
{
    MaskEdBox b;
    b.SetMask("####/#");
    b.SetText("12");
    QMetaProperty p = b.metaObject()->userProperty();
    EXPECT_STREQ(p.name(), "text");
    EXPECT_EQ(p.read(&b).toString(), "12__/_");
    p.write(&b, QString("1234/1"));
    EXPECT_EQ(b.ClipText(), "12341");
    int cambios = 0;
    QObject::connect(&b, &MaskEdBox::Change, [&] { ++cambios; });
    b.SetText("9999/9");
    EXPECT_GE(cambios, 1);
}

// A click in the middle of an empty (or partly typed) box puts the caret on
// the first empty place: the digits typed then land from the start.
TEST(MaskEdBox, AClickPastTheFirstEmptyPlaceTypesFromThere)
{
    QWidget ventana;
    auto* b = new MaskEdBox(&ventana);
    b->setGeometry(10, 10, 200, 24);
    b->SetMask("##-########/#");
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(120, 12));
    EXPECT_EQ(b->cursorPosition(), 0);
    QTest::keyClicks(b, "2012");
    EXPECT_EQ(b->Text(), "20-12______/_");
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(180, 12));
    QTest::keyClicks(b, "345");
    EXPECT_EQ(b->Text(), "20-12345___/_");
}
