#pragma once
// A table of 6,000 random numbers drawn in advance from the program's random generator, handed
// out in turn.

class CRandomTable {
public:
    static constexpr int kSize = 6000;

    CRandomTable();  // range 0..65,535, seeded with the wall clock
    virtual ~CRandomTable() = default;

    // Seeds the program's random generator with `seed` and fills the table.
    void Seed(unsigned seed);
    // value[i] = minimum + ((r1 << 16) + r2 + r3) mod (maximum - minimum + 1), with r1..r3 three
    // successive draws of the generator.
    void Fill();
    // Stores the range and fills the table again.
    void SetRange(int minimum, int maximum);
    // The next value, cycling through all 6,000 in order.
    int Next();
    // Next, as its absolute value when the range reaches below 0.
    int NextNonNegative();

    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }

private:
    int m_values[kSize];
    int m_index = 0;
    int m_min = 0;
    int m_max = 65535;
};
