// The due-date rule the monthly return, the agents' payments and the payment plans share.
#include "shell/Vencimientos.h"

#include <gtest/gtest.h>

TEST(Vencimientos, QuinceDelMesSiguienteFueraDelFinDeSemana)
{
    struct Caso {
        int mes, anio;
        QDate vence;
    };
    // Month 13 gives an invalid date; 10/2003 falls on Saturday 15 November 2003 and moves to
    // Monday the 17th, and 12/2005 rolls into January 2006, where the 15th is a Sunday, so it is
    // due on the 16th.
    const Caso casos[] = {{8, 2003, {2003, 9, 15}},  {10, 2003, {2003, 11, 17}}, {1, 2004, {2004, 2, 16}},
                          {12, 2005, {2006, 1, 16}}, {7, 2004, {2004, 8, 16}},   {13, 2004, {}}};
    for (const auto& c : casos) EXPECT_EQ(Vencimientos::DelPeriodo(c.mes, c.anio), c.vence) << c.mes << "/" << c.anio;
    EXPECT_EQ(Vencimientos::SinFinDeSemana(QDate(2004, 5, 15)), QDate(2004, 5, 17)); // Saturday
    EXPECT_EQ(Vencimientos::SinFinDeSemana(QDate(2004, 5, 16)), QDate(2004, 5, 17)); // Sunday
    EXPECT_EQ(Vencimientos::SinFinDeSemana(QDate(2004, 5, 14)), QDate(2004, 5, 14));
    // An invalid date stays invalid instead of being moved.
    EXPECT_FALSE(Vencimientos::SinFinDeSemana(QDate()).isValid());
}
