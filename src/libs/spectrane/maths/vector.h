#pragma once

// Fixed-size vectors of doubles. They live in the global namespace because the
// views and the meter driver use them as much as the colour-science library;
// the library's triples (XYZ, Lab, Luv, LCh, RGB, gamma) derive from Vector3D.

template<unsigned N> class Vector
{
public:
    Vector()
    {
        for (unsigned i = 0; i < N; ++i)
            m_v[i] = 0.0;
    }
    Vector(Vector const &) = default;
    Vector &operator=(Vector const &) = default;
    virtual ~Vector() = default;

    // True when every component is zero (either sign); a NaN is not zero.
    virtual bool isEmpty() const
    {
        for (unsigned i = 0; i < N; ++i) {
            if (!(m_v[i] == 0.0))
                return false;
        }
        return true;
    }

    static constexpr unsigned size() { return N; }
    double operator[](unsigned i) const { return m_v[i]; }
    double &operator[](unsigned i) { return m_v[i]; }

protected:
    double m_v[N];
};

class Vector2D : public Vector<2u>
{
public:
    Vector2D() = default;
    Vector2D(double x, double y)
    {
        m_v[0] = x;
        m_v[1] = y;
    }
    Vector2D(Vector2D const &) = default;
    Vector2D &operator=(Vector2D const &) = default;

    double x() const { return m_v[0]; }
    double y() const { return m_v[1]; }
    void setX(double x) { m_v[0] = x; }
    void setY(double y) { m_v[1] = y; }
};

class Vector3D : public Vector<3u>
{
public:
    Vector3D() = default;
    explicit Vector3D(double v) { fill(v, v, v); }
    Vector3D(double x, double y, double z) { fill(x, y, z); }
    Vector3D(Vector3D const &) = default;
    Vector3D &operator=(Vector3D const &) = default;

    double x() const { return m_v[0]; }
    double y() const { return m_v[1]; }
    double z() const { return m_v[2]; }
    void set_x(double x) { m_v[0] = x; }
    void set_y(double y) { m_v[1] = y; }
    void set_z(double z) { m_v[2] = z; }
    void fill(double x, double y, double z)
    {
        m_v[0] = x;
        m_v[1] = y;
        m_v[2] = z;
    }
};
