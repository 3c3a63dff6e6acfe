#pragma once

class Collection_Form_Base;

// The "Reports" items that the collections' report options dialog selects,
// sorts and starts itself, as rows of the report-menu table (Report_Action::
// Own, uses_report_options): arg 0 "Short Review", 1 "Comprehensive Lists",
// 2 "Print Catalog". The screen has been stored by the table. G_Kind is the
// form's kind code again afterwards; the review and the listing end on record
// 0, which the form shows.
void Options_Report(Collection_Form_Base &form, int which);
