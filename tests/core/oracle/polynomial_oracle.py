#!/usr/bin/python3
"""Writes the exact real roots of a few hundred polynomials as a user types
them, for tst_polynomial_points: the expectation of quintplot's solver, found
here with exact rational arithmetic (square-free factorisation by Yun's
algorithm, root isolation by Sturm sequences) instead of floating point.

    tests/core/oracle/polynomial_oracle.py > tests/core/oracle/polynomial_roots.txt

Seeded: the same file every run. Standard library only.

The roots are those of the exact rational value of the stored doubles (the
typed text read as the nearest double), except in the class "intended", where
a polynomial typed from short decimals with a multiple root is expected to
have the multiple root it was built with (x^2 - 0.6x + 0.09 has a double root
at 0.3, though its stored doubles have no real root) beside the simple roots of
its stored doubles. A polynomial whose
critical points lie too near the solver's pseudozero threshold (where the
rounding of the stored coefficients could decide either way) is left out.
"""

import random
from decimal import Decimal
from fractions import Fraction

U = Fraction(1, 2**53)
K = 4
MARGIN = 64  # a critical value this near the threshold is left undecided


def trim(p):
    p = list(p)
    while p and p[-1] == 0:
        p.pop()
    return p


def deriv(p):
    return trim([i * p[i] for i in range(1, len(p))])


def evaluate(p, x):
    s = Fraction(0)
    for c in reversed(p):
        s = s * x + c
    return s


def abs_sum(p, x):
    s = Fraction(0)
    ax = abs(x)
    for c in reversed(p):
        s = s * ax + abs(c)
    return s


def divmod_poly(a, b):
    a = list(a)
    q = [Fraction(0)] * max(len(a) - len(b) + 1, 1)
    while len(a) >= len(b) and a:
        k = len(a) - len(b)
        f = a[-1] / b[-1]
        q[k] = f
        for i, c in enumerate(b):
            a[i + k] -= f * c
        a = trim(a)
    return trim(q), a


def monic(p):
    return [c / p[-1] for c in p]


def gcd(a, b):
    a, b = trim(a), trim(b)
    while b:
        a, b = b, divmod_poly(a, b)[1]
    return monic(a)


def yun(p):
    """[(factor, multiplicity)] with p = lead * prod factor^multiplicity, factors square-free."""
    out = []
    d = deriv(p)
    a = gcd(p, d)
    b = divmod_poly(p, a)[0]
    c = divmod_poly(d, a)[0]
    dd = trim([ci - bi for ci, bi in zip_longest(c, deriv(b))])
    i = 1
    while len(b) > 1:
        a = gcd(b, dd)
        if len(a) > 1:
            out.append((a, i))
        b = divmod_poly(b, a)[0]
        c = divmod_poly(dd, a)[0]
        dd = trim([ci - bi for ci, bi in zip_longest(c, deriv(b))])
        i += 1
    return out


def zip_longest(a, b):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else Fraction(0), b[i] if i < len(b) else Fraction(0)) for i in range(n)]


def sturm(p):
    seq = [trim(p), deriv(p)]
    while len(seq[-1]) > 1:
        r = divmod_poly(seq[-2], seq[-1])[1]
        if not r:
            break
        seq.append([-c for c in r])
    return seq


def changes(seq, x):
    signs = [s for s in (sign(evaluate(q, x)) for q in seq) if s != 0]
    return sum(1 for u, v in zip(signs, signs[1:]) if u != v)


def sign(v):
    return (v > 0) - (v < 0)


def real_roots(q):
    """The real roots of a square-free q, each as the Fraction itself when it is
    a double or a narrow interval's midpoint otherwise."""
    if len(q) <= 1:
        return []
    seq = sturm(q)
    # A power of two, so that the bisection's midpoints reach a dyadic root exactly.
    bound = Fraction(1)
    while bound < 1 + max(abs(c / q[-1]) for c in q[:-1]):
        bound *= 2
    roots = []

    def refine(a, b):
        # exactly one root in (a, b]
        while True:
            if evaluate(q, b) == 0:
                return b
            if float(a) == float(b) and b - a < abs(b) * Fraction(1, 2**80) + Fraction(1, 2**1100):
                return (a + b) / 2
            m = (a + b) / 2
            if changes(seq, a) - changes(seq, m) >= 1:
                b = m
            else:
                a = m

    def isolate(a, b):
        n = changes(seq, a) - changes(seq, b)
        if n == 0:
            return
        if n == 1:
            roots.append(refine(a, b))
            return
        m = (a + b) / 2
        isolate(a, m)
        isolate(m, b)

    isolate(-bound, bound)
    return sorted(roots)


def exact_roots(p):
    out = []
    for factor, mult in yun(p):
        out += [(r, mult) for r in real_roots(factor)]
    return sorted(out)


def undecided(p):
    """Whether some critical point of some derivative lies near the pseudozero threshold."""
    levels = [p]
    while len(levels[-1]) > 1:
        levels.append(deriv(levels[-1]))
    for j in range(len(levels) - 2):
        here, above = levels[j], levels[j + 1]
        for t, _ in exact_roots(above):
            v = abs(evaluate(here, t))
            if v == 0:
                continue
            # a multiple root of the exact polynomial: the critical point is one of its roots
            g = gcd(here, above)
            if len(g) > 1 and abs(evaluate(g, t)) < Fraction(1, 2**60):
                continue
            if v <= MARGIN * K * U * abs_sum(here, t):
                return True
    return False


def expand(roots, lead):
    p = [Fraction(lead)]
    for r in roots:
        q = [Fraction(0)] * (len(p) + 1)
        for i, c in enumerate(p):
            q[i + 1] += c
            q[i] -= r * c
        p = q
    return p


def typed(c):
    """The text a user types for a coefficient that is exactly a double."""
    f = float(c)
    assert Fraction(f) == c
    text = format(Decimal(f), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("0", "-0") else text


def decimal_text(c):
    """A short decimal Fraction as typed."""
    s = f"{float(c):.10f}".rstrip("0").rstrip(".")
    assert Fraction(s) == c, (s, c)
    return "0" if s in ("0", "-0") else s


def stored(text):
    return Fraction(float(text))


def line(kind, texts, roots):
    cells = []
    for r, m in roots:
        f = float(r)
        exact = "!" if Fraction(f) == r else ""
        cells.append(f"{f!r}/{m}{exact}")
    # c5 first, as the boxes stand
    return f"{kind}\t{' '.join(reversed(texts))}\t{' '.join(cells)}"


def pad(texts):
    return texts + ["0"] * (6 - len(texts))


def main():
    rng = random.Random(20270104)
    out = []
    dropped = 0

    # Roots k/8, with multiplicities, and a dyadic leading coefficient: every
    # coefficient is exactly a double.
    while len([o for o in out if o.startswith("dyadic")]) < 180:
        degree = rng.randint(1, 5)
        roots = []
        while len(roots) < degree:
            r = Fraction(rng.randint(-24, 24), 8)
            roots += [r] * min(rng.choice([1, 1, 1, 2, 3]), degree - len(roots))
        lead = Fraction(rng.choice([1, 1, -1, 2, Fraction(1, 2), -4, Fraction(3, 4)]))
        p = expand(roots, lead)
        if max(abs(c) for c in p) > 100:
            continue
        if undecided(p):
            dropped += 1
            continue
        out.append(line("dyadic", pad([typed(c) for c in p]), exact_roots(p)))

    # Small integer coefficients: irrational roots, now and then multiple ones.
    while len([o for o in out if o.startswith("integer")]) < 100:
        degree = rng.randint(1, 5)
        p = trim([Fraction(rng.randint(-9, 9)) for _ in range(degree)] + [Fraction(rng.choice([1, -1, 2, 3, -5]))])
        if undecided(p):
            dropped += 1
            continue
        out.append(line("integer", pad([typed(c) for c in p]), exact_roots(p)))

    # Typed decimals with one or two places: the roots of the stored doubles.
    while len([o for o in out if o.startswith("decimal")]) < 80:
        degree = rng.randint(1, 5)
        texts = [decimal_text(Fraction(rng.randint(-300, 300), rng.choice([10, 100]))) for _ in range(degree)]
        texts.append(decimal_text(Fraction(rng.choice([1, -1, 2, 5, -3]), rng.choice([1, 10]))))
        p = trim([stored(t) for t in texts])
        if undecided(p):
            dropped += 1
            continue
        out.append(line("decimal", pad(texts), exact_roots(p)))

    # Typed from short decimal roots with a double or triple root: the
    # multiplicity the student means, at the decimal root itself.
    while len([o for o in out if o.startswith("intended")]) < 40:
        mult = rng.choice([2, 2, 2, 3])
        r0 = Fraction(rng.choice([i for i in range(-25, 26) if i != 0]), 10)
        others = [Fraction(rng.choice([i for i in range(-30, 31) if i != 0]), 10)
                  for _ in range(rng.randint(0, 5 - mult))]
        if any(abs(o - r0) < Fraction(1, 2) for o in others) or len(set(others)) != len(others):
            continue
        if any(abs(a - b) < Fraction(1, 2) for a in others for b in others if a != b):
            continue
        p = expand([r0] * mult + others, 1)
        if max(abs(c) for c in p) > 100:
            continue
        texts = [decimal_text(c) for c in p]
        # The simple roots are those of the stored doubles; the cluster the
        # rounding made of the multiple root is the one root meant.
        simple = [(r, m) for r, m in exact_roots(trim([stored(t) for t in texts])) if abs(r - r0) > Fraction(1, 1000)]
        if len(simple) != len(others) or any(m != 1 for _, m in simple):
            continue
        intended = sorted([(r0, mult)] + simple)
        out.append(line("intended", pad(texts), intended))

    print(f"# Exact real roots for tst_polynomial_points, written by polynomial_oracle.py (seed 20270104;")
    print(f"# {dropped} polynomials too near the pseudozero threshold left out). A line: class, the")
    print("# coefficients c5 .. c0 as typed, and each distinct real root as x/multiplicity, with ! when")
    print("# the root is exactly the double written.")
    for o in out:
        print(o)


if __name__ == "__main__":
    main()
