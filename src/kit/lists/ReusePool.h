#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace kit {

// The cells of a list that wait, hidden, for the next row or item with the same reuse
// identifier, and the factories that make one when none waits. Only the cells in view have
// widgets of their own; everything scrolled out is kept here.
template <class Cell> class ReusePool {
public:
    using Factory = std::function<Cell*()>;

    void registerFactory(const QString& identifier, Factory factory) {
        m_factories.insert(identifier, std::move(factory));
    }

    // A waiting cell, prepared, else a new one from the identifier's factory, else none.
    Cell* take(const QString& identifier) {
        QList<Cell*>& queue = m_waiting[identifier];
        if (!queue.isEmpty()) {
            Cell* cell = queue.takeLast();
            cell->prepareForReuse();
            return cell;
        }
        const Factory factory = m_factories.value(identifier);
        return factory ? factory() : nullptr;
    }

    // Hides a cell that left the view; one without an identifier can never be asked for again.
    void put(Cell* cell) {
        cell->hide();
        if (cell->reuseIdentifier().isEmpty()) {
            cell->deleteLater();
            return;
        }
        m_waiting[cell->reuseIdentifier()].append(cell);
    }

    // A data source may hand back a waiting cell without taking it: it is in view from now on.
    void remove(Cell* cell) {
        for (auto& queue : m_waiting)
            queue.removeAll(cell);
    }

    int waitingCount() const {
        int count = 0;
        for (const auto& queue : m_waiting)
            count += int(queue.size());
        return count;
    }

private:
    QHash<QString, QList<Cell*>> m_waiting;
    QHash<QString, Factory> m_factories;
};

} // namespace kit
