#!/usr/bin/env python3
"""The two declaration files of the clerk's day (docs/rules.md, "The clerk's road"), worked out
by hand from the road's figures and written by the format's tables of
tests/declarations/golden/make_golden.py. Run it from this folder."""
import datetime
import os
import sys
from decimal import Decimal as D

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'declarations', 'golden'))
import make_golden as g  # noqa: E402

d = datetime.date
common = dict(Cod_declarant='DECL7', Financiar=['FIRMA ROAD SRL', 'Banca: BRD', 'Cont: RO49BRDE'], Cod_Judet='35',
              Natura_Tranz='1.1', ModPlata='000', Moneda='EUR', Tara_Auto='RO', Regim_Aditional='000')

# FE-1001: declaration 417 of 08.04.2024 at ROBV0300, EUR at 4.9735, transport document CMR 4417.
imp = dict(common, SadFile='FE1001', Nr_Referinta='R417',
           Exportator=['Telecom Handel GmbH', 'Hauptstrasse 5', '80331 - MUENCHEN', 'GERMANIA', ''],
           CF='RO100', Destinatar=['FIRMA ROAD SRL', 'STR. FABRICII 2', '', '', ''],
           AUTO=['TM01ABC', ''], Loc_Livrare='MUENCHEN', Tara_Tranzactie='DE', Tara_Export='DE',
           Vama_intrare='ROBV0300', Cond_Livrare='CIP', Fel_OP='IM5', Regim='5100',
           Doc_Precedent='Z-952-CMR 4417', Doc_Anexat=['1082;1112;1103;1095', 'CONF.LISTA.DOC'])
line = dict(DV_Data=d(2024, 4, 8), Cod_Vama='ROBV0300', Termen=None, MonedaTransp='EUR', VT=D(0), Preferinte='',
            ASY='', Curs=D('4.9735'), VTCurs=D('4.9735'))
imp_articles = [
    dict(line, Colete=2, VV=D('1250'), VL=D('6216.88'), cantitate=D(4), UM='BUC', UM_SUPL='BUC',
         Cod_vamal='84713000000', Denumire='Laptop 14 inch', Tara_origine='CN', Brut=D('11.2'), Net=D('9.6')),
    dict(line, Colete=4, VV=D('8484'), VL=D('42195.17'), cantitate=D(100), UM='BUC', UM_SUPL='BAX',
         Cod_vamal='85171200000', Denumire='Telefon mobil', Tara_origine='CN', Brut=D('25.5'), Net=D('21')),
    dict(line, Colete=1, VV=D('175'), VL=D('870.36'), cantitate=D(25), UM='BUC', UM_SUPL='BUC',
         Cod_vamal='44152020000', Denumire='Palet lemn EUR', Tara_origine='DE',
         Brut=D('512.4'), Net=D('475')),  # the weighed gross mass, typed after validation
]
docs = [('1082', 'FACTURA', 'FE-1001', d(2024, 4, 8)), ('1112', 'Certificat de origine', 'DECLARAT.FACT', d(2024, 4, 8)),
        ('1103', 'Document de transport', 'CMR 4417', d(2024, 4, 8)),
        ('1095', 'Declaratie pt valoarea in vama', 'DA', d(2024, 4, 8))]
with open('road_import.SAD', 'wb') as f:
    f.write(g.import_file(imp, 1, imp_articles, docs, '.'))

# LIV-22: EX-51 of 22.04.2024 (no customs office on the delivery: G2 empty), EUR at 4.9712, two lines of LOT-TEL (2 and 1, 300 and 150 EUR).
# The materials of LOT-TEL: PALET 3 of 25 (870.36 lei) and TELEFON 60 of 100 (42195.17 lei):
# 104.4432 + 25317.102 = 25421.5452 lei, shared 2 : 1 over the two lines.
materials = D('3') / D('25') * D('870.36') + D('60') / D('100') * D('42195.17')
rate = D('4.9712')
exp = dict(common, SadFile='LIV22', Nr_Referinta='R51', CF='RO100',
           Exportator=['FIRMA ROAD SRL', 'STR. FABRICII 2', '', '', ''],
           Destinatar=['Netz Service GmbH', 'Ringstrasse 1', '1010 - WIEN', 'AUSTRIA', ''],
           AUTO=['AUTO 1', ''], Loc_Livrare='ROVEV', Tara_Tranzactie='AT', Tara_Export='AT', Vama_intrare='ROBV0300',
           Cond_Livrare='EXW', Fel_OP='EX3', Regim='3151', Doc_Precedent='Z-952-417', Doc_Anexat=['', ''])
exp_articles = []
for lots, labour in ((2, D(300)), (1, D(150))):
    share = materials * D(lots) / D(3)
    exp_articles.append(dict(DV_Data=d(2024, 4, 22), Cod_Vama='', VV=labour, VM=share / rate,
                             VL=labour * rate + share, Curs=rate, Colete=None, cantitate=D(lots), UM='BUC',
                             UM_SUPL='BUC', Cod_vamal='85171200000', Denumire='Lot telefoane configurate',
                             Tara_origine='RO', Brutto=D('2.5') * lots, Netto=D('2.5') * lots, Consum_DV_Numar='',
                             Consum_DV_Data=None))
with open('road_export.SAD', 'wb') as f:
    f.write(g.export_file(exp, 3, 'lohn', 'manopera', 'materiale', exp_articles, [], '.'))
