#pragma once

class QWidget;

// Shows the report preview for the report described by G_Report_Kind and the
// other report variables, modally to owner, and returns when it is closed.
void Show_Report_Preview(QWidget *owner);
