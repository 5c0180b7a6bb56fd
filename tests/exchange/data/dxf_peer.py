#!/usr/bin/python3
# A second reader of DXF files for the DXF tests.
#   dxf_peer.py check FILE          audit FILE and compare what the peer reads
#                                   with the file's own pairs; exit 1 on any
#                                   error or difference
#   dxf_peer.py make R12|R2000 FILE EXPECTED
#                                   write a drawing of every kind the reader
#                                   takes, and the entities it should read
#                                   (one per line, see below) into EXPECTED
import math
import sys

import ezdxf

COLORS = {1: 0xFF0000, 2: 0xFFFF00, 3: 0x00FF00, 4: 0x00FFFF, 5: 0x0000FF, 6: 0xFF00FF, 7: 0xFFFFFF}


def raw_pairs(path, encoding):
    lines = open(path, 'rb').read().decode(encoding, errors='surrogateescape').split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    return [(int(lines[i]), lines[i + 1].rstrip('\r')) for i in range(0, len(lines) - 1, 2)]


def raw_entities(pairs):
    """The ENTITIES section as (keyword, [(code, value)...]); VERTEX and
    SEQEND are kept as entities of their own."""
    out, inside = [], False
    for i, (c, v) in enumerate(pairs):
        if c == 2 and v == 'ENTITIES' and pairs[i - 1] == (0, 'SECTION'):
            inside = True
            continue
        if not inside:
            continue
        if c == 0:
            if v == 'ENDSEC':
                break
            out.append((v, []))
        elif out:
            out[-1][1].append((c, v))
    return out


def raw_layers(pairs):
    layers, inside = [], False
    for c, v in pairs:
        if c == 0 and v == 'LAYER':
            inside = True
            layers.append({})
        elif c == 0:
            inside = False
        elif inside and c in (2, 62, 6):
            layers[-1][c] = v
    return layers


def near(a, b):
    return abs(a - b) <= 1e-6


def check(path):
    problems = []
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for e in auditor.errors:
        problems.append('audit error: %s' % e.message)
    for f in auditor.fixes:
        if 'handle' not in f.message:
            problems.append('audit fix: %s' % f.message)
    pairs = raw_pairs(path, doc.encoding)
    for l in raw_layers(pairs):
        if 2 not in l:
            continue
        peer = doc.layers.get(l[2])
        if peer is None:
            problems.append('layer %s missing' % l[2])
            continue
        if peer.dxf.color != int(l[62]) or peer.is_off() != (int(l[62]) < 0):
            problems.append('layer %s colour %s read as %d' % (l[2], l[62], peer.dxf.color))
        if peer.dxf.linetype != l[6]:
            problems.append('layer %s line type %s' % (l[2], peer.dxf.linetype))
    raw_all = raw_entities(pairs)
    raw = [r for r in raw_all if r[0] not in ('VERTEX', 'SEQEND')]
    peer = list(doc.modelspace())
    if len(raw) != len(peer):
        problems.append('%d entities written, %d read' % (len(raw), len(peer)))
    vertex_at = 0
    for (kind, groups), e in zip(raw, peer):
        g = {}
        for c, v in groups:
            g.setdefault(c, v)
        where = '%s at %s' % (kind, groups[:6])
        if e.dxftype() != kind:
            problems.append('%s read as %s' % (where, e.dxftype()))
            continue
        if e.dxf.layer != g[8]:
            problems.append('%s layer %s' % (where, e.dxf.layer))
        if 62 in g and e.dxf.color != int(g[62]):
            problems.append('%s colour %d' % (where, e.dxf.color))
        if 6 in g and e.dxf.linetype != g[6]:
            problems.append('%s line type %s' % (where, e.dxf.linetype))
        f = lambda c: float(g[c])
        want, got = [], []
        if kind == 'POINT':
            want, got = [f(10), f(20)], list(e.dxf.location)[:2]
        elif kind == 'LINE':
            want, got = [f(10), f(20), f(11), f(21)], list(e.dxf.start)[:2] + list(e.dxf.end)[:2]
        elif kind == 'CIRCLE':
            want, got = [f(10), f(20), f(40)], list(e.dxf.center)[:2] + [e.dxf.radius]
        elif kind == 'ARC':
            want = [f(10), f(20), f(40), f(50), f(51)]
            got = list(e.dxf.center)[:2] + [e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
        elif kind == 'ELLIPSE':
            want = [f(10), f(20), f(11), f(21), f(40), f(41), f(42)]
            got = (list(e.dxf.center)[:2] + list(e.dxf.major_axis)[:2] +
                   [e.dxf.ratio, e.dxf.start_param, e.dxf.end_param])
        elif kind == 'TEXT':
            want, got = [f(10), f(20), f(40), f(50)], list(e.dxf.insert)[:2] + [e.dxf.height, e.dxf.rotation]
            if e.dxf.text != g[1]:
                problems.append('%s text %r' % (where, e.dxf.text))
            if e.dxf.halign != int(g.get(72, 0)) or e.dxf.valign != int(g.get(73, 0)):
                problems.append('%s alignment %d %d' % (where, e.dxf.halign, e.dxf.valign))
        elif kind == 'POLYLINE':
            if e.dxf.flags != int(g[70]):
                problems.append('%s flags %d' % (where, e.dxf.flags))
            while raw_all[vertex_at][1] is not groups:
                vertex_at += 1
            k = vertex_at + 1
            while raw_all[k][0] == 'VERTEX':
                vg = dict(raw_all[k][1])
                want += [float(vg[10]), float(vg[20])]
                k += 1
            for v in e.vertices:
                got += list(v.dxf.location)[:2]
        if len(want) != len(got) or not all(near(a, b) for a, b in zip(want, got)):
            problems.append('%s geometry %s read as %s' % (where, want, got))
    for p in problems:
        print(p)
    print('%d entities, %d problems' % (len(peer), len(problems)))
    return 1 if problems else 0


# ---- generated drawings --------------------------------------------------

def polar_of_param(t, k):
    """The polar angle (degrees) of a parametric one, as the reader turns it."""
    a = math.degrees(math.atan2(k * math.sin(math.radians(t)), math.cos(math.radians(t))))
    return a + 360 if a < 0 else a


class Expect:
    def __init__(self, doc):
        self.doc = doc
        self.lines = []

    def layer_color(self, name):
        return COLORS[abs(self.doc.layers.get(name).dxf.color)]

    def style(self, e, layer):
        lt = e.dxf.linetype if e.dxf.hasattr('linetype') else 'BYLAYER'
        if lt.upper() == 'BYLAYER':
            lt = self.doc.layers.get(layer).dxf.linetype
        return 2 if 'DASH' in lt.upper() else 1

    def attrs(self, e, insert=None):
        """Layer, colour and style as the reader sets them; a block entity on
        layer 0 in the layer-0 colour takes the insert's."""
        if insert == '*':
            return '* * *'
        layer = e.dxf.layer
        c = e.dxf.color if e.dxf.hasattr('color') else 256
        color = self.layer_color(layer) if c in (0, 256) else COLORS[c]
        style = self.style(e, layer)
        if insert is not None:
            if layer == '0' and color == self.layer_color('0'):
                color = self.layer_color(insert.dxf.layer)
            if layer == '0' and style == 1:
                style = self.style(insert, insert.dxf.layer)
            layer = insert.dxf.layer
        return '%s %06x %d' % (layer, color, style)

    def add(self, kind, attrs, *numbers, text=None):
        s = '%s %s %s' % (kind, attrs, ' '.join('%.9f' % x for x in numbers))
        if text is not None:
            s += ' |' + text
        self.lines.append(s)

    def entity(self, e, insert=None):
        a = self.attrs(e, insert)
        t = e.dxftype()
        if t == 'POINT':
            self.add('POINT', a, e.dxf.location.x, e.dxf.location.y, 0, 0)
        elif t == 'LINE':
            self.add('LINE', a, e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)
        elif t == 'CIRCLE':
            self.add('CIRCLE', a, e.dxf.center.x, e.dxf.center.y, e.dxf.radius)
        elif t == 'ARC':
            c, r = e.dxf.center, e.dxf.radius
            s, f = math.radians(e.dxf.start_angle), math.radians(e.dxf.end_angle)
            self.add('ARC', a, c.x, c.y, r, c.x + r * math.cos(s), c.y + r * math.sin(s),
                     c.x + r * math.cos(f), c.y + r * math.sin(f))
        elif t == 'TEXT':
            text = e.dxf.text.replace('%%c', 'φ').replace('%%d', '°')
            self.add('TEXT', a, e.dxf.insert.x, e.dxf.insert.y, e.dxf.height, e.dxf.rotation, text=text)
        elif t == 'SOLID':
            v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
            if v[3] == v[2]:
                v = v[:3]
            self.add('POLY', a, 8, 1, *[c for p in v for c in (p.x, p.y)])
        elif t == 'POLYLINE':
            pts = [v.dxf.location for v in e.vertices]
            self.add('POLY', a, 8, 1 if e.is_closed else 0, *[c for p in pts for c in (p.x, p.y)])
        elif t == 'LWPOLYLINE':
            pts = list(e.get_points('xy'))
            self.add('POLY', a, 8, 1 if e.closed else 0, *[c for p in pts for c in p])
        elif t == 'SPLINE':
            pts = list(e.fit_points)
            self.add('POLY', a, 16, 0, *[c for p in pts for c in (p[0], p[1])])
        elif t == 'ELLIPSE':
            s, f = math.degrees(e.dxf.start_param), math.degrees(e.dxf.end_param)
            full = round(s % 360, 3) in (0, 360) and round(f, 3) in (0, 360)
            k = e.dxf.ratio
            sa, ea = (0, 360) if full else (polar_of_param(s, k), polar_of_param(f, k))
            self.add('ELLIPSE', a, 0 if full else 1, e.dxf.center.x, e.dxf.center.y,
                     e.dxf.major_axis.x, e.dxf.major_axis.y, k, sa, ea)
        elif t == 'INSERT' and insert != '*':
            for v in e.virtual_entities():
                self.entity(v, e)
        elif t == 'DIMENSION' or insert == '*' and t == 'INSERT':
            for v in e.virtual_entities():
                if v.dxftype() in ('LINE', 'POINT', 'SOLID', 'ARC', 'CIRCLE', 'INSERT'):
                    self.entity(v, '*')


def make(version, path, expected):
    doc = ezdxf.new(version)
    doc.layers.new('WALL', dxfattribs={'color': 1})
    doc.layers.new('DASH', dxfattribs={'color': 5, 'linetype': 'DASHED'})
    hidden = doc.layers.new('HIDE', dxfattribs={'color': 3})
    hidden.off()
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={'layer': 'WALL'})
    msp.add_line((1, 1), (2, 8), dxfattribs={'layer': 'DASH', 'color': 2})
    msp.add_line((-3, 4), (5, -6), dxfattribs={'layer': 'HIDE'})
    msp.add_point((4.5, -2.25), dxfattribs={'layer': 'WALL'})
    msp.add_circle((3, 4), 2.5, dxfattribs={'layer': 'DASH'})
    msp.add_arc((1, 1), 3, 30, 120, dxfattribs={'layer': 'WALL', 'color': 6})
    msp.add_text('D%%c5', dxfattribs={'layer': 'WALL', 'height': 2.5, 'rotation': 30, 'insert': (1, 2)})
    msp.add_solid([(0, 0), (4, 0), (4, 3)], dxfattribs={'layer': 'WALL'})
    msp.add_solid([(0, 0), (4, 0), (0, 3), (4, 3)], dxfattribs={'layer': 'WALL'})
    p = msp.add_polyline2d([(0, 0), (6, 0), (6, 2), (0, 2)], dxfattribs={'layer': 'DASH'})
    p.close(True)
    block = doc.blocks.new('PART', base_point=(1, 1))
    block.add_line((1, 1), (3, 1))
    block.add_circle((2, 2), 0.5)
    block.add_line((1, 1), (1, 4), dxfattribs={'layer': 'DASH'})
    msp.add_blockref('PART', (10, 10), dxfattribs={'layer': 'WALL', 'rotation': 30, 'xscale': 2,
                                                    'yscale': 2})
    msp.add_blockref('PART', (-10, 0), dxfattribs={'layer': 'DASH'})
    if version != 'R12':
        lw = msp.add_lwpolyline([(0, 0), (3, 0), (3, 3)], dxfattribs={'layer': 'WALL'})
        lw.closed = True
        msp.add_ellipse((10, 20), major_axis=(4, 3), ratio=0.5, dxfattribs={'layer': 'WALL'})
        msp.add_ellipse((-10, 20), major_axis=(0, 5), ratio=0.25, start_param=0.5, end_param=2.5,
                        dxfattribs={'layer': 'DASH'})
        msp.add_spline(fit_points=[(0, 0), (1, 2), (3, 1), (5, 4)], dxfattribs={'layer': 'WALL'})
        dim = msp.add_linear_dim(base=(3, 2), p1=(0, 0), p2=(3, 0))
        dim.render()
    doc.saveas(path)
    doc = ezdxf.readfile(path)
    ex = Expect(doc)
    for e in doc.modelspace():
        ex.entity(e)
    with open(expected, 'w', encoding='utf-8') as f:
        for l in ex.lines:
            f.write(l + '\n')
    return 0


if __name__ == '__main__':
    if sys.argv[1] == 'check':
        sys.exit(check(sys.argv[2]))
    sys.exit(make(sys.argv[2], sys.argv[3], sys.argv[4]))
