#pragma once

#include "DataSourceLink.h"

#include <QFrame>
#include <QHash>
#include <functional>
#include <utility>
#include <vector>

class QMouseEvent;
class QScrollBar;
class QWheelEvent;

namespace korva::db {
class DataSource;
class Query;
} // namespace korva::db

namespace korva::ui {

// A scrolling list of identical row panels over a data source, one panel per visible
// row. A factory builds the contents of one panel: the grid runs it for the editable
// panel, whose data-aware controls (DbEdit, DbComboBox, DbCheckBox) it binds to the
// data source and so to the current row, and for one display panel per visible row,
// whose copies of those controls show that row's values and take no input. The
// editable panel stands over the current row. Clicking into a display panel makes
// its row current: the editable panel moves there, and its control at that place
// takes the focus and the click. The wheel and the scroll bar move the current row.
class DbCtrlGrid : public QFrame {
    Q_OBJECT

public:
    // Builds one panel's controls with their field names (setFieldName); the grid
    // binds them. The display copies lose their objectName, so that the window finds
    // only the editable panel's controls by name.
    using PanelFactory = std::function<void(QWidget &panel)>;

    explicit DbCtrlGrid(QWidget *parent = nullptr);
    ~DbCtrlGrid() override;

    db::DataSource *dataSource() const { return m_link.source(); }
    void setDataSource(db::DataSource *source);

    int rowCount() const { return m_rowCount; } // panels visible at once
    void setRowCount(int rows);
    int panelHeight() const { return m_panelHeight; }
    void setPanelHeight(int height);
    void setPanelFactory(PanelFactory factory);

    QWidget *editPanel() const { return m_edit.widget; }
    QWidget *displayPanel(int slot) const; // slots count from 0 at the top
    int topRow() const { return m_topRow; } // the row (from 0) in the first slot
    int currentSlot() const { return m_currentSlot; }
    QScrollBar *scrollBar() const { return m_scrollBar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Panel {
        QWidget *widget = nullptr;
        std::vector<QWidget *> controls; // every widget the factory made, in creation order
    };

    db::Query *query() const { return m_link.query(); }
    void rebuild();
    Panel makePanel(bool editable);
    void bindEditPanel();
    void followItemLists();
    void refresh();
    void placePanels();
    void fillDisplay(Panel &panel, int row);
    bool displayEvent(int slot, int control, QEvent *event);
    void clickedInto(int slot, int control, QMouseEvent *event);
    void forwardMouse(int control, QMouseEvent *event);
    void moveBy(int rows);
    void moveToRow(int row);

    DataSourceLink m_link;
    PanelFactory m_factory;
    int m_rowCount = 8;
    int m_panelHeight = 29;
    int m_topRow = 0;
    int m_currentSlot = 0;
    bool m_syncingScrollBar = false;
    QWidget *m_viewport;
    QScrollBar *m_scrollBar;
    Panel m_edit;
    std::vector<Panel> m_display;
    QHash<const QObject *, std::pair<int, int>> m_displayParts; // widget -> (slot, control; -1 the panel)
};

} // namespace korva::ui
