#pragma once

#include <QTabWidget>

// The window's page control. A page is available when it is enabled and its tab
// is shown, withdrawn when neither.
class TPageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    // Withdrawing the page on view brings into view the page whose tab takes the
    // withdrawn tab's place, or the last tab's page when it was the last one.
    void setPageAvailable(int index, bool available);
    bool isPageAvailable(int index) const;
};
