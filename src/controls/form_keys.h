#pragma once

// A form that takes key codes handed on by its controls: with shift 0, 40
// moves to the next field, 38 to the previous one, 301 to 307 (a drop-down
// list's MyTag) opens the pick-list editor for that list. A control finds
// the form among its ancestors with dynamic_cast.
class Form_Key_Receiver {
public:
    virtual ~Form_Key_Receiver() = default;
    virtual void Form_KeyDown(int key_code, int shift) = 0;
};
