#pragma once

#include "collections/two_sided_form.h"

// The coin collection: kind "C", "Coins.zel", the obverse in My_Zoom1 and the
// reverse in My_Zoom2 (pictures in the folder "C"), the mint date kept as
// text in the "Mint Date" box Text1(7).
class Coin : public Two_Sided_Form {
    Q_OBJECT

public:
    explicit Coin(const Kind_Definition &kind, QWidget *parent = nullptr);

    // A coin photographed alone and clearly oblong (more than 1.2 times as
    // wide as high or as high as wide, frame included) gets the whole left
    // side; otherwise obverse and reverse stand side by side.
    void Get_Pic(const QString &front, const QString &back) override;
};
