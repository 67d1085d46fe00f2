#!/usr/bin/env python3
"""Writes the expected declaration files of tests/declarations from the file format's tables,
field by field, without the program: each case's header, articles and documents are written out
here again, the same values the C++ test gives the generator. Run it from this folder; it
rewrites the *.SAD and *.SAD.qz files (qz: Qt's qCompress form, a 4-byte big-endian length and
zlib data)."""
import datetime
import struct
import zlib
from decimal import Decimal as D, ROUND_HALF_UP

CP = 'cp1250'


def r(value, places):
    """Half away from zero, once, from the exact value; no minus on zero."""
    q = D(1).scaleb(-places)
    out = D(value).quantize(q, rounding=ROUND_HALF_UP)
    if out == 0:
        out = abs(out)
    return out


def dot_amount(v):
    return '%s' % r(v, 2)


def sys_amount(v, sep):
    return dot_amount(v).replace('.', sep)


def whole(v):
    return '%s' % r(v, 0)


def plain(v, sep):
    s = format(r(v, 2).normalize(), 'f')
    if s == '-0':
        s = '0'
    return s.replace('.', sep)


def enc(text):
    text = text.replace('\u0219', '\u015f').replace('\u021b', '\u0163').replace('\u0218', '\u015e').replace('\u021a', '\u0162')
    return text.encode(CP, errors='replace')


def wrap(text, width):
    if len(text) <= width:
        return [text]
    lines, line = [], ''
    for word in text.split(' '):
        cand = line + ' ' + word
        if len(cand) <= width:
            line = cand
        else:
            lines.append(line)
            line = word
    lines.append(line)
    return lines


def desc3(text):
    lines = wrap(text, 43)
    return [(lines[i].strip(' \t') if i < len(lines) else '') for i in range(3)]


def upper(text):
    return ''.join(c if len(c.upper()) != 1 else c.upper() for c in text)


class Body:
    def __init__(self):
        self.fields = []

    def f(self, *texts):
        for t in texts:
            self.fields.append(enc('' if t is None else t))

    def description(self, text):
        # wrapped on the encoded text: one byte, one character
        for line in desc3(enc(text).decode('latin-1')):
            self.fields.append(line.encode('latin-1'))

    def empty(self, n):
        self.f(*([''] * n))

    def bytes(self):
        return b''.join(x + b'\0' for x in self.fields)


def frame(count_slots, body, docs):
    block = b''.join(struct.pack('<I', s) for s in count_slots) if count_slots else b''
    tail = Body()
    if docs:
        tail.f(str(len(docs)))
        for i, (code, descr, number, date) in enumerate(docs):
            tail.f(code, descr, number, date.strftime('%d/%m/%Y') if date else '', str(i), '1', '0')
    all_body = block + body.bytes() + tail.bytes()
    return b'1\0' + str(len(all_body)).encode() + b'\0' + all_body + b'\r\n'


def qty_unit(q, um, sep):
    return plain(q, sep) + ' ' + um


def import_file(h, marks, arts, docs, sep, today_year=2026):
    b = Body()
    first = arts[0]
    packages = sum((a['Colete'] or 0) for a in arts)
    inv = sum((a['VV'] for a in arts), D(0))
    tr = sum((a['VT'] for a in arts), D(0))
    lei = sum((a['VL'] for a in arts), D(0))
    n = len(arts)
    year = str(first['DV_Data'].year if first['DV_Data'] else today_year)
    term = str((first['Termen'] - first['DV_Data']).days) if first['Termen'] and first['DV_Data'] else ''
    auto1 = h['AUTO'][1] if h['AUTO'][1] != '' else h['AUTO'][0]
    # G1-G7
    b.f(year, first['Cod_Vama'], h['Cod_declarant'], h['Nr_Referinta'], '1', h['Fel_OP'][:2], h['Fel_OP'][-1:])
    b.empty(7)                                   # G8-G14
    b.f(str(n), str(packages), h['CF'])          # G15-G17
    b.empty(2)                                   # G18-G19
    b.f(h['Tara_Tranzactie'], '0', '', h['Tara_Export'], '', 'RO', h['Cod_Judet'], h['AUTO'][0], h['Tara_Auto'], '0',
        h['Cond_Livrare'], h['Loc_Livrare'], '', auto1, h['Tara_Auto'], h['Moneda'], dot_amount(inv),
        h['Natura_Tranz'][:1], h['Natura_Tranz'][-1:], '03')  # G20-G39
    b.empty(2)                                   # G40-G41
    b.f(h['ModPlata'], h['Vama_intrare'], 'AUTO', 'BRD')  # G42-G45
    b.empty(4)                                   # G46-G49
    b.f(term)                                    # G50
    b.empty(11)                                  # G51-G61
    b.f('0')                                     # G62
    b.empty(4)                                   # G63-G66
    b.f('0', dot_amount(inv), h['Moneda'], sys_amount(1, sep), '1.00000', whole(lei))  # G67-G72
    if r(tr, 2) > 0:                             # G73-G77
        b.f(dot_amount(tr), first['MonedaTransp'], sys_amount(1, sep), '1.00000', plain(tr, sep))
    else:
        b.f('', '', '', '1.00000', '0')
    b.empty(3); b.f('1.00000', '0')              # G78-G82
    b.empty(3); b.f('1.00000', '0')              # G83-G87
    b.empty(3); b.f('1.00000', '0')              # G88-G92
    b.empty(3); b.f('1.00000', '0', '0')         # G93-G98
    b.f(whole(lei))                              # G99
    b.empty(2)                                   # G100-G101
    b.f(*h['Exportator'], *h['Financiar'])       # G102-G109
    for i, a in enumerate(arts, 1):
        has = a['Colete'] not in (None, 0)
        col = str(a['Colete']) if has else ''
        qu = qty_unit(a['cantitate'], a['UM'], sep)
        if marks == 1:
            m = ('DIN %d COLETE' % packages, str(packages) if i == 1 else '', str(packages) if i == 1 else '', 'PC' if i == 1 else '')
        elif marks == 2:
            m = (col if has else qu, col, col, 'PC' if has else '')
        elif marks == 3:
            m = (qu, col, col, 'PC' if has else '')
        else:
            m = ('FARA MARCI', '', col, 'PC' if has else '')
        code = a['Cod_vamal']
        b.f(str(i), m[0], m[1], code[:8], code[-3:] if len(code) > 8 else '000')  # A1-A5
        b.empty(3)                                                                 # A6-A8
        b.description(qu + ' - ' + upper(a['Denumire']))                          # A9-A11
        b.f(m[2], m[3], a['Tara_origine'].upper(), '', dot_amount(a['Brut']),
            '100' if a['Preferinte'] in ('00', '100') else a['Preferinte'])         # A12-A17
        b.empty(4)                                                                 # A18-A21
        b.f(h['Regim'], a['ASY'], dot_amount(a['Net']), '', h['Doc_Precedent'],
            plain(a['cantitate'], '.') if len(a['UM_SUPL']) > 1 else '', dot_amount(a['VV']), '1')  # A22-A29
        b.empty(3)                                                                 # A30-A32
        b.f('0 + 0 + 0 + 0 - 0', '', '1.000')                                      # A33-A35
        b.empty(2)                                                                 # A36-A37
        b.f(h['Doc_Anexat'][0], h['Doc_Anexat'][1], whole(a['VL']), '41773', '1', '380')  # A38-A43
        b.empty(2)                                                                 # A44-A45
        if i == 1:
            b.f('0')                                                               # A46
        b.f('1', '030', '', '219860', '19.00', '41773', '1', str(i), dot_amount(a['VV']), h['Moneda'],
            sys_amount(a['Curs'], sep), '1', whole(a['VL']))                      # A47-A59
        if a['VT'] > 0:                                                            # A60-A64
            b.f(dot_amount(a['VT']), a['MonedaTransp'],
                sys_amount(a['VTCurs'], sep) if a['VTCurs'] is not None else '', '1', whole(a['VT']))
        else:
            b.f('0.00', '', '', '1', '0')
        for _ in range(4):
            b.f('0.00', '', '', '1', '0')                                          # A65-A84
        b.f('0', whole(r(inv, 2)))                                                 # A85-A86: G36's amount, whole
        b.empty(9)                                                                 # A87-A95
    slots = [1, 1, 0, 1, 0, 1, 0, 0, n, n, n, 0] if 1 <= n <= 1023 else None
    return frame(slots, b, docs)


def export_file(h, marks, kind, v1, v2, arts, docs, sep, datesep='.', today_year=2026):
    def value(a, opt):
        return {'manopera': a['VV'], 'materiale': a['VM'], 'ambele': a['VV'] + a['VM'], 'nimic': None}[opt]
    b = Body()
    first = arts[0]
    n = len(arts)
    T = sum((r(value(a, v1), 2) for a in arts), D(0))
    L = sum((a['VL'] for a in arts), D(0))
    year = str(first['DV_Data'].year if first['DV_Data'] else today_year)
    auto1 = h['AUTO'][1] if h['AUTO'][1] != '' else h['AUTO'][0]
    b.f(year, first['Cod_Vama'], h['Cod_declarant'], h['Nr_Referinta'], '0', h['Fel_OP'][:2], h['Fel_OP'][-1:], '',
        h['CF'])                                  # G1-G9
    b.empty(5)                                    # G10-G14
    b.f(str(n), '0')                              # G15-G16
    b.empty(3)                                    # G17-G19
    b.f(h['Tara_Tranzactie'], '0', '0', 'RO', h['Cod_Judet'], h['Tara_Export'], '', h['AUTO'][0], h['Tara_Auto'], '0',
        h['Cond_Livrare'], h['Loc_Livrare'], '', auto1, h['Tara_Auto'], h['Moneda'], dot_amount(T),
        h['Natura_Tranz'][:1], h['Natura_Tranz'][-1:], '03')  # G20-G39
    b.empty(2)                                    # G40-G41
    b.f(h['ModPlata'], h['Vama_intrare'], 'AUTO', 'BRD')  # G42-G45
    b.empty(12)                                   # G46-G57
    b.f('0', '', '0', '0', '0')                   # G58-G62
    b.empty(4)                                    # G63-G66
    b.f('0' if v2 == 'nimic' else '3', dot_amount(T), h['Moneda'], sys_amount(1, sep), '1.00000', whole(L))  # G67-G72
    b.empty(3)                                    # G73-G75
    b.f('1.00000', '0')                           # G76-G77
    b.empty(3)                                    # G78-G80
    b.f('1.00000', '0', '0', '', plain(T, sep))   # G81-G85
    b.f(*h['Destinatar'], *h['Financiar'])        # G86-G93
    for i, a in enumerate(arts, 1):
        has = a['Colete'] not in (None, 0)
        col = str(a['Colete']) if has else ''
        qu = qty_unit(a['cantitate'], a['UM'], sep)
        if marks == 1:
            m = ('DIN 0 COLETE', '0' if i == 1 else '', '0' if i == 1 else '', '99' if i == 1 else '')
        elif marks == 2:
            m = (col if has else qu, col, col, '99' if has else '')
        elif marks == 3:
            m = (qu, col, col, '99' if has else '')
        else:
            m = ('FARA MARCI', '', col, '99' if has else '')
        code = a['Cod_vamal']
        if kind == 'lohn':
            prev = h['Doc_Precedent']
        else:
            d = a['Consum_DV_Data']
            prev = a['Consum_DV_Numar'] + '/' + (d.strftime('%d') + datesep + d.strftime('%m') + datesep + d.strftime('%Y') if d else '')
        b.f(str(i), m[0], m[1], code[:8], code[-3:] if len(code) > 8 else '000')   # A1-A5
        b.empty(3)                                                                  # A6-A8
        b.description(qu + ' - ' + upper(a['Denumire']))                           # A9-A11
        b.f(m[2], m[3], a['Tara_origine'].upper(), '', plain(a['Brutto'], sep))     # A12-A16
        b.empty(5)                                                                  # A17-A21
        b.f(h['Regim'], '000', plain(a['Netto'], sep), '', prev,
            plain(a['cantitate'], '.') if len(a['UM_SUPL']) > 1 else '')            # A22-A27
        b.empty(5)                                                                  # A28-A32
        b.f('0 - 0')                                                                # A33
        b.empty(4)                                                                  # A34-A37
        b.f(h['Doc_Anexat'][0], h['Doc_Anexat'][1], whole(a['VL']), '41773', '1', '380')  # A38-A43
        b.empty(2)                                                                  # A44-A45
        if i == 1:
            b.f('0')                                                                # A46
        b.f('1', '030', '', '219860', '19.00', '41773', '1', str(i))               # A47-A54
        b.f(dot_amount(value(a, v1)), h['Moneda'], sys_amount(a['Curs'], sep), '1', whole(a['VL']))  # A55-A59
        w = value(a, v2)
        if w is None:
            b.f('0.00', '', '', '1', '0')
        else:
            b.f(dot_amount(w), h['Moneda'], sys_amount(a['Curs'], sep), '1', whole(a['VL']))  # A60-A64
        b.f('0.00', '', '', '1', '0')                                               # A65-A69
        b.f(whole(T))                                                               # A70
        b.empty(9)                                                                  # A71-A79
    slots = [1, 0, 1, 0, 1, 1, 0, 0, n, n, 0, n] if 1 <= n <= 511 else None
    return frame(slots, b, docs)


# ---- The cases (tests/declarations/tst_sadgolden.cpp gives the generator the same values) ----
d = datetime.date

IMPORT_HEADER = dict(
    SadFile='DVI001', Exportator=['LIEFERANT GMBH', 'HAUPTSTRASSE 1', '80331 - MUENCHEN', 'GERMANIA', ''],
    CF='RO1234567', Destinatar=['FIRMA EXEMPLU SRL', 'STR. FABRICII 2', '300001 - TIMISOARA', 'ROMANIA', ''],
    Cod_declarant='DECL01', Financiar=['FIRMA EXEMPLU SRL', 'Banca: BRD', 'Cont: RO49BRDE0001'],
    Nr_Referinta='REF-1', Tara_Tranzactie='DE', Tara_Export='DE', Cod_Judet='35', Vama_intrare='080',
    Cond_Livrare='CIP', Loc_Livrare='MUENCHEN', AUTO=['TM01ABC', ''], Tara_Auto='RO', Moneda='EUR',
    Natura_Tranz='1.1', ModPlata='000', Fel_OP='EU5', Regim='5100', Regim_Aditional='000',
    Doc_Precedent='Z-952-CMR7', Doc_Anexat=['1082;1112;1103;1095', 'CONF.LISTA.DOC'])

IMPORT_WORKED = [
    dict(DV_Data=d(2011, 3, 12), Cod_Vama='ROTM8100', Termen=d(2011, 4, 11), MonedaTransp='EUR', Colete=3,
         VV=D('1000.125'), VT=D('50.005'), VL=D('4120.5'), cantitate=D('12.5'), UM='KG', UM_SUPL='KGM',
         Cod_vamal='52081110900', Denumire='Ţesătură de bumbac și in, lățime 150 cm, vopsită',
         Tara_origine='de', Brut=D('13.456'), Net=D('12.5'), Preferinte='00', ASY='000', Curs=D('4.1234'),
         VTCurs=D('4.1234')),
    dict(DV_Data=d(2011, 3, 12), Cod_Vama='ROTM8100', Termen=d(2011, 4, 11), MonedaTransp='EUR', Colete=4,
         VV=D('244.37'), VT=D('0'), VL=D('1007.62'), cantitate=D('100'), UM='BUC', UM_SUPL='-',
         Cod_vamal='62046200', Denumire='Pantaloni', Tara_origine='IT', Brut=D('20'), Net=D('18.75'),
         Preferinte='300', ASY='F15', Curs=D('4.1234'), VTCurs=None),
]
ONE_DOCUMENT = [('1082', 'FACTURA', 'F-100', d(2011, 3, 5))]
THREE_DOCUMENTS = [('1082', 'FACTURA', 'F-7', d(2011, 5, 2)), ('1112', 'Certificat de origine', 'DECLARAT.FACT', None),
                   ('1103', 'Document de transport', 'CMR 55', d(2011, 5, 20))]


def import_bulk(n):
    return [dict(DV_Data=d(2011, 3, 12), Cod_Vama='ROTM8100', Termen=None, MonedaTransp='EUR', Colete=k % 3,
                 VV=D(k) + D('0.5'), VT=D(0), VL=D(k * 4) + D('0.5'), cantitate=D(k) / D(4), UM='KG', UM_SUPL='',
                 Cod_vamal='84713000', Denumire='Articol %d' % k, Tara_origine='CN', Brut=D(k) + D('0.005'),
                 Net=D(k), Preferinte='', ASY='000', Curs=D('4.5'), VTCurs=None) for k in range(1, n + 1)]


EXPORT_HEADER = dict(IMPORT_HEADER, SadFile='DVE001', CF='RO1234567',
                     Exportator=['FIRMA EXEMPLU SRL', 'STR. FABRICII 2', '300001 - TIMISOARA', 'ROMANIA', ''],
                     Destinatar=['KUNDE AG', 'Bahnhofstraße 9', '10115 - BERLIN', 'GERMANIA', ''],
                     Tara_Tranzactie='DE', Tara_Export='DE', Cond_Livrare='EXW', Loc_Livrare='ROVEV',
                     AUTO=['AUTO 1', 'AUTO 2'], Fel_OP='EU3', Regim='3151', Doc_Precedent='Z-952-5100/1',
                     Doc_Anexat=['', ''], Vama_intrare='ROTM8100')

EXPORT_RETURN = [
    dict(DV_Data=d(2011, 5, 20), Cod_Vama='ROTM8100', VV=D('0'), VM=D('300.555'), VL=D('1322.44'), Curs=D('4.4001'),
         Colete=5, cantitate=D('7.125'), UM='M', UM_SUPL='MTK', Cod_vamal='5208111090', Denumire='Țesătură returnată',
         Tara_origine='DE', Brutto=D('8.004'), Netto=D('7.5'), Consum_DV_Numar='12345', Consum_DV_Data=d(2011, 3, 12)),
    dict(DV_Data=d(2011, 5, 20), Cod_Vama='ROTM8100', VV=D('0'), VM=D('12.5'), VL=D('55'), Curs=D('4.4001'),
         Colete=None, cantitate=D('2'), UM='BUC', UM_SUPL='', Cod_vamal='62046200', Denumire='Nasturi',
         Tara_origine='de', Brutto=D('1'), Netto=D('0.995'), Consum_DV_Numar='12346', Consum_DV_Data=None),
]


def export_bulk(n):
    return [dict(DV_Data=d(2011, 5, 20), Cod_Vama='ROTM8100', VV=D(k) + D('0.25'), VM=D(2 * k) + D('0.125'),
                 VL=D(10 * k), Curs=D('4.5'), Colete=None, cantitate=D(k), UM='BUC', UM_SUPL='',
                 Cod_vamal='6204620011', Denumire='Produs', Tara_origine='ro', Brutto=D(k) + D('0.5'), Netto=D(k),
                 Consum_DV_Numar='', Consum_DV_Data=None) for k in range(1, n + 1)]


def write(name, data, compressed=False):
    if compressed:
        with open(name + '.qz', 'wb') as f:
            f.write(struct.pack('>I', len(data)) + zlib.compress(data, 9))
    else:
        with open(name, 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    for sep, tag in (('.', 'punct'), (',', 'virgula')):
        write('import_2_articole_%s.SAD' % tag, import_file(IMPORT_HEADER, 1, IMPORT_WORKED, ONE_DOCUMENT, sep))
        write('import_1023_articole_%s.SAD' % tag, import_file(IMPORT_HEADER, 3, import_bulk(1023), [], sep), True)
        write('import_1024_articole_%s.SAD' % tag, import_file(IMPORT_HEADER, 3, import_bulk(1024), [], sep), True)
        write('export_retur_%s.SAD' % tag,
              export_file(EXPORT_HEADER, 2, 'retur', 'materiale', 'nimic', EXPORT_RETURN, [], sep))
        write('export_300_articole_%s.SAD' % tag,
              export_file(EXPORT_HEADER, 1, 'lohn', 'manopera', 'materiale', export_bulk(300), THREE_DOCUMENTS, sep), True)
        write('export_512_articole_%s.SAD' % tag,
              export_file(EXPORT_HEADER, 1, 'lohn', 'ambele', 'ambele', export_bulk(512), [], sep), True)
