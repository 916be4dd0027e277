#pragma once
// A ring buffer of fixed capacity: storage lives inside the object, so
// pushing never allocates and memory stays flat however long the flight.

#include <array>
#include <cstddef>

template <class T, std::size_t N>
class Ring {
    static_assert(N > 0);

public:
    static constexpr std::size_t capacity() { return N; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Adds at the new end; once full, the oldest entry goes.
    void push(const T& value) {
        slots_[(first_ + size_) % N] = value;
        if (size_ < N)
            ++size_;
        else
            first_ = (first_ + 1) % N;
    }
    void clear() { first_ = size_ = 0; }

    // Oldest first.
    const T& operator[](std::size_t i) const { return slots_[(first_ + i) % N]; }
    const T& back() const { return (*this)[size_ - 1]; }

private:
    std::array<T, N> slots_{};
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};
