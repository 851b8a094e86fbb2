#!/usr/bin/env python3
"""Write sails/polar_data.inc, the built-in sail-section polar tables, from
the JSON tables of families A (mainsail) and B, C, D (headsail).

    python3 make_polar_data.py family_a.json families_bcd.json > ../polar_data.inc

The output holds one record per curve with its grid indices counted from 1,
so each record can be read against the table structure:

  family A: { i (Reynolds node), j (chord-angle node), k (mast-ratio node),
              shift s, scale g,
              {14 angles, deg}, {14 lift}, {14 drag}, {14 camber ratio} }
  family B, C, D: { b (camber node), a (Reynolds node), zero-lift angle Z,
              {18 angles above zero lift, deg}, {18 geometric angles, deg},
              {18 lift}, {18 drag} }

JSON layout: family_a.json "curves" and "s", "g" are keyed "i,j,k" (0-based);
families_bcd.json "curves"."B" etc. are keyed "b,a" (0-based) with fields
v, vg, cl, cd, Z.  Only the standard library is used.
"""
import json
import sys


def num(x):
    r = repr(float(x))
    return r[:-2] if r.endswith('.0') else r


def row(values):
    return '{' + ', '.join(num(v) for v in values) + '}'


def main():
    fa = json.load(open(sys.argv[1]))
    fbcd = json.load(open(sys.argv[2]))
    out = sys.stdout
    out.write('// Built-in sail-section polar tables, one record per curve with its grid indices.\n')
    out.write('// Written by sails/data/make_polar_data.py from the tabulated curves; the records\n')
    out.write("// below are the program's data and are compiled in.\n\n")
    out.write('// Family A: {i Reynolds node, j chord-angle node, k mast-ratio node, shift, scale,\n')
    out.write('//            {angle}, {lift}, {drag}, {camber ratio}}\n')
    out.write('// Reynolds nodes 70000, 200000, 400000, 1e6, 3e6, 9e6; chord angles 5, 30, 55, 80 deg;\n')
    out.write('// mast ratios 0.027, 0.06, 0.1, 0.2, 0.5.\n')
    out.write('constexpr PolarARecord kPolarARecords[] = {\n')
    for k in range(5):
        for j in range(4):
            for i in range(6):
                key = f'{i},{j},{k}'
                ang, cl, cd, cam = fa['curves'][key]
                out.write(f'    {{{i + 1}, {j + 1}, {k + 1}, {num(fa["s"][key])}, {num(fa["g"][key])},\n')
                out.write(f'     {row(ang)},\n     {row(cl)},\n     {row(cd)},\n     {row(cam)}}},\n')
    out.write('};\n')
    axes = {
        'B': ('3, 6, 9, 12, 15, 18, 23, 27, 31, 36', '200000, 400000, 1e6, 3e6, 9e6', 10, 5),
        'C': ('3, 6, 7.5, 9, 10.5, 12, 13.5, 15, 18', '200000, 400000, 1e6, 3e6, 9e6', 9, 5),
        'D': ('3, 6, 9, 11.6, 15, 18', '200000, 400000, 1e6, 3e6', 6, 4),
    }
    for fam, (cambers, reynolds, nb, na) in axes.items():
        out.write(f'\n// Family {fam}: {{b camber node, a Reynolds node, zero-lift angle,\n')
        out.write('//            {angle above zero lift}, {geometric angle}, {lift}, {drag}}\n')
        out.write(f'// Cambers (percent of chord) {cambers}; Reynolds nodes {reynolds}.\n')
        out.write(f'constexpr PolarHeadsailRecord kPolar{fam}Records[] = {{\n')
        for a in range(na):
            for b in range(nb):
                c = fbcd['curves'][fam][f'{b},{a}']
                out.write(f'    {{{b + 1}, {a + 1}, {num(c["Z"])},\n')
                out.write(f'     {row(c["v"])},\n     {row(c["vg"])},\n     {row(c["cl"])},\n     {row(c["cd"])}}},\n')
        out.write('};\n')


if __name__ == '__main__':
    main()
