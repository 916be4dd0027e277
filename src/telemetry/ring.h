#pragma once
// A ring buffer of fixed capacity: storage lives inside the object, so
// pushing never allocates and memory stays flat however long the flight.
// The sampler pushes into several rings every tick, so the indices wrap by
// a compare rather than a division.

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
    void push(const T& value) { pushed() = value; }
    // Adds an entry at the new end to be filled in place, sparing a copy;
    // it still holds whatever the slot held before. Once full, the oldest
    // entry goes.
    T& pushed() {
        T& slot = slots_[next_];
        next_ = next_ + 1 == N ? 0 : next_ + 1;
        if (size_ < N)
            ++size_;
        else
            first_ = next_;
        return slot;
    }
    void clear() { first_ = next_ = size_ = 0; }

    // Oldest first; i below size().
    const T& operator[](std::size_t i) const {
        const std::size_t slot = first_ + i;  // below 2N
        return slots_[slot >= N ? slot - N : slot];
    }
    // The slot the next push fills for k = 0, the push after it for 1, and
    // so on; k below N.
    const T* ahead(std::size_t k) const {
        const std::size_t slot = next_ + k;  // below 2N
        return &slots_[slot >= N ? slot - N : slot];
    }
    const T& back() const { return slots_[next_ == 0 ? N - 1 : next_ - 1]; }
    T& back() { return slots_[next_ == 0 ? N - 1 : next_ - 1]; }

private:
    // The indices first: every push reads them, next to the owner's fields.
    // All zero when empty, so that a ring made zeroed needs no more work.
    std::size_t first_ = 0;  // the oldest entry
    std::size_t next_ = 0;   // where the next push goes
    std::size_t size_ = 0;
    std::array<T, N> slots_{};
};
