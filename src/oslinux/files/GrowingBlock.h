#pragma once
// A block of memory that grows without copying: it lives in a mapping of its
// own, and growing moves the mapping (mremap) instead of its bytes. A list that
// grows by doubling in an ordinary vector holds the old copy and the new one at
// once each time it grows; this one never holds more than its capacity, and only
// the pages written to are resident.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace vantrel::os {

// The bytes of a growing block; its users see it through GrowingArray.
class GrowingBytes {
public:
    GrowingBytes() = default;
    ~GrowingBytes();
    GrowingBytes(const GrowingBytes&) = delete;
    GrowingBytes& operator=(const GrowingBytes&) = delete;
    GrowingBytes(GrowingBytes&& other) noexcept;
    GrowingBytes& operator=(GrowingBytes&& other) noexcept;

    void* data() const { return address_; }
    std::size_t capacity() const { return capacity_; }
    // Room for at least `bytes` in all, the bytes held kept; throws std::bad_alloc.
    void reserve(std::size_t bytes);
    // Gives back the room beyond `bytes` (rounded up to a page).
    void shrinkTo(std::size_t bytes);

private:
    void release() noexcept;

    void* address_ = nullptr;
    std::size_t capacity_ = 0;
};

// The few vector operations the junk lists need, over a growing block. Only for
// items that may be moved as bytes.
template <typename Item> class GrowingArray {
    static_assert(std::is_trivially_copyable_v<Item>);

public:
    GrowingArray() = default;
    GrowingArray(GrowingArray&& other) noexcept : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0))
    {
    }
    GrowingArray& operator=(GrowingArray&& other) noexcept
    {
        bytes_ = std::move(other.bytes_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }
    // A copy holds what is used, not the spare room.
    GrowingArray(const GrowingArray& other) { append(other.data(), other.size()); }
    GrowingArray& operator=(const GrowingArray& other)
    {
        if (this != &other) {
            GrowingArray copy(other);
            *this = std::move(copy);
        }
        return *this;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return bytes_.capacity() / sizeof(Item); }
    Item* data() { return static_cast<Item*>(bytes_.data()); }
    const Item* data() const { return static_cast<const Item*>(bytes_.data()); }
    Item& operator[](std::size_t index) { return data()[index]; }
    const Item& operator[](std::size_t index) const { return data()[index]; }
    Item& back() { return data()[size_ - 1]; }
    const Item& back() const { return data()[size_ - 1]; }
    const Item* begin() const { return data(); }
    const Item* end() const { return data() + size_; }

    void reserve(std::size_t items) { bytes_.reserve(items * sizeof(Item)); }
    void push_back(const Item& item)
    {
        grow(1);
        data()[size_++] = item;
    }
    void append(const Item* items, std::size_t count)
    {
        if (count == 0) {
            return;
        }
        grow(count);
        std::memcpy(data() + size_, items, count * sizeof(Item));
        size_ += count;
    }
    void clear() { size_ = 0; }
    void shrink_to_fit() { bytes_.shrinkTo(size_ * sizeof(Item)); }

private:
    void grow(std::size_t more)
    {
        if (size_ + more > capacity()) {
            // Doubling costs address space only: pages are resident once written.
            reserve(std::max(size_ + more, 2 * capacity()));
        }
    }

    GrowingBytes bytes_;
    std::size_t size_ = 0;
};

} // namespace vantrel::os
